#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace hv {
class Transform;
}

namespace hv::driving {

// Marks the yard on the minimap while the yard asks for it (no job running: go back for a trailer) and
// takes the mark away when it stops asking.
class MinimapYardMarker : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // The yard's highlight turned on at `centre` in `colour`, or off.
    static void Apply(bool shown, const Transform* centre, const glm::vec4& colour);

private:
    Subscription<bool, Transform*, glm::vec4> highlight_;
};

}  // namespace hv::driving
