#pragma once

#include <vector>

#include "engine/core/component.h"

namespace hv {
class GameObject;
}

namespace hv::driving {

// Blinks the truck's siren lights while the siren is on. Each light has its own cycle: dark for
// `start`, lit for `end`, dark for `wait` seconds (one entry per light in each list).
class SirenHandler : public Component {
public:
    bool isSirenActive = false;
    std::vector<GameObject*> sirenLights;
    std::vector<float> sirenTimingsStart, sirenTimingsEnd, sirenTimingsWait;
    std::vector<float> sirenCounters;

    void SetSirenState(bool active);
    // Whether light i is lit at `counter` seconds into its cycle.
    bool ShouldBeLit(std::size_t i, float counter) const;

    void Awake() override;
    void Update() override;
    void HashState(StateHash& hash) const override;

private:
    float Timing(const std::vector<float>& list, std::size_t i) const {
        return i < list.size() ? list[i] : 0.0f;
    }
    void SetLight(std::size_t i, bool lit);
};

}  // namespace hv::driving
