#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace hv::driving {

// Holds a child object (a siren flare, a flag) at one world rotation however the truck tilts.
class KeepUpright : public Component {
public:
    glm::vec3 keepRot{0.0f, 180.0f, 90.0f};  // Euler degrees
    glm::quat wantedRot{1.0f, 0.0f, 0.0f, 0.0f};

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace hv::driving
