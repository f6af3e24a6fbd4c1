/*
 * Relates a curve's parameter t to the distance travelled along it. Measure stores the t reached
 * at equal steps of distance, and Share reads that table backwards to turn a t into a fraction of
 * the length.
 */
#include "roads/lane_arc.h"

#include <algorithm>

namespace hv {

LaneArc LaneArc::Measure(const LaneCurve& curve) {
    LaneArc arc;
    arc.length = glm::distance(curve.points[0], curve.points[3]);
    if (curve.controlCount <= 0) return arc;
    constexpr int kSamples = 256;
    std::array<float, kSamples + 1> along{};
    glm::vec3 last = curve.GetPosition(0.0f);
    for (int i = 1; i <= kSamples; ++i) {
        const glm::vec3 p = curve.GetPosition(static_cast<float>(i) / kSamples);
        along[i] = along[i - 1] + glm::distance(last, p);
        last = p;
    }
    // Written as a negation so that a NaN total leaves here as well, keeping the straight
    // distance.
    if (!(along[kSamples] > 1e-4f)) return arc;
    arc.length = along[kSamples];
    arc.isEven = false;
    int i = 0;
    // The wanted distance only grows with k, so i never has to move back and one pass finds every
    // mark.
    for (int k = 0; k <= kSteps; ++k) {
        const float wanted = arc.length * static_cast<float>(k) / kSteps;
        while (i < kSamples - 1 && along[i + 1] < wanted) ++i;
        const float span = along[i + 1] - along[i];
        const float f = span > 0.0f ? std::clamp((wanted - along[i]) / span, 0.0f, 1.0f) : 0.0f;
        // Sample 64 with f = 0.5 gives t = 64.5 / 256, about 0.252.
        arc.tAt[k] = (static_cast<float>(i) + f) / kSamples;
    }
    // Pins both ends exactly, whatever rounding the interpolation left.
    arc.tAt[0] = 0.0f;
    arc.tAt[kSteps] = 1.0f;
    return arc;
}

float LaneArc::Share(float t) const {
    if (isEven || !(t > 0.0f) || t >= 1.0f) return t;
    const auto at = std::upper_bound(tAt.begin(), tAt.end(), t);
    // upper_bound finds the first mark above t, so the step holding t starts one before it; the
    // clamp keeps k + 1 inside the table.
    const int k = std::clamp(static_cast<int>(at - tAt.begin()) - 1, 0, kSteps - 1);
    const float span = tAt[k + 1] - tAt[k];
    const float f = span > 0.0f ? (t - tAt[k]) / span : 0.0f;
    return (static_cast<float>(k) + f) / kSteps;
}

}  // namespace hv
