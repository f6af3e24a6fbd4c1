#pragma once

#include <vector>

#include "engine/core/component.h"

namespace hv::driving {

// Hard knocks against traffic, obstacles and props damage the running delivery.
class DamageHandler : public Component {
public:
    static constexpr float kDefaultThreshold = 4000.0f;  // N·s
    static constexpr float kFullDamageImpulse = 150000.0f;
    static constexpr float kMaxDamagePerImpact = 90.0f;

    float threshold = kDefaultThreshold;
    std::vector<int> damageLayers{8, 9, 15};

    // The damage one impact of that impulse does; 0 below or at the threshold.
    float DamageFor(float impulseMagnitude) const;

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace hv::driving
