#pragma once

#include <array>

#include "roads/lane_curve.h"

namespace hv {

// Even spacing along a lane: a curve's t does not run evenly along the road (a control near one end
// bunches the t values up there, so two cars 11 m apart by t could stand 4.5 m apart), so the traffic
// measures a car's progress as a share of the lane's arc and looks up the curve's t for it.
struct LaneArc {
    static constexpr int kSteps = 32;
    std::array<float, kSteps + 1> tAt{};  // curve t at shares 0, 1/kSteps, ... 1 of the arc
    bool isEven = true;                   // a straight lane: the share is t itself
    float length = 0.0f;                  // the whole arc, end included, m

    static LaneArc Measure(const LaneCurve& curve);
    // The curve's t at a share of the arc; shares outside 0..1 pass through unchanged.
    float T(float share) const {
        if (isEven || !(share > 0.0f) || share >= 1.0f) return share;
        const float scaled = share * kSteps;
        const int k = scaled < static_cast<float>(kSteps - 1) ? static_cast<int>(scaled) : kSteps - 1;
        return tAt[k] + (tAt[k + 1] - tAt[k]) * (scaled - static_cast<float>(k));
    }
    // The share of the arc at a curve t (for a point found on the curve).
    float Share(float t) const;
};

}  // namespace hv
