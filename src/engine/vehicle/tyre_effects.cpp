/*
 * Turns the slip of each wheel into a skid strength every frame, and from it derives the skidding
 * flag, smoke rates and a bounded list of mark samples. The per-wheel vectors share the index of
 * the wheel states, and remember where each wheel last left a mark so that strips can be
 * continued.
 */
#include "engine/vehicle/tyre_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/vehicle/wheeled_body.h"

namespace hv {

namespace {
// A new mark every this many metres of travel keeps strips smooth without flooding the renderer.
constexpr float kMarkSpacing = 0.25f;
// Rises from 0 at start to 1 at full: with 2 and 6, a value of 4 gives 0.5. Equal bounds act as a
// step instead of dividing by zero.
float Ramp(float v, float start, float full) {
    if (full <= start) return v >= start ? 1.0f : 0.0f;
    return std::clamp((v - start) / (full - start), 0.0f, 1.0f);
}
}  // namespace

void TyreEffects::SetThresholds(float lateralStart, float lateralFull, float slipStart, float slipFull) {
    lateralStart_ = std::max(lateralStart, 0.0f);
    // Raising the upper bound to the lower one keeps the range from being inverted.
    lateralFull_ = std::max(lateralFull, lateralStart_);
    slipStart_ = std::clamp(slipStart, 0.0f, 1.0f);
    slipFull_ = std::clamp(slipFull, slipStart_, 1.0f);
}

void TyreEffects::SetCapacity(std::size_t capacity) {
    capacity_ = std::max<std::size_t>(capacity, 1);
    if (marks_.size() > capacity_) marks_.erase(marks_.begin(), marks_.end() - static_cast<long>(capacity_));
}

void TyreEffects::ClearMarks() {
    marks_.clear();
    // The next sample must open a new strip, since the one it would join is gone.
    std::fill(wasMarking_.begin(), wasMarking_.end(), false);
}

float TyreEffects::Intensity(float lateral, float slip, float speed) const {
    // A locked wheel at walking pace makes no mark worth drawing.
    if (speed < 1.0f) return 0.0f;
    // The stronger kind of slip wins; the two do not add up.
    return std::max(Ramp(lateral, lateralStart_, lateralFull_), Ramp(slip, slipStart_, slipFull_));
}

void TyreEffects::Update() {
    const auto* wheels = gameObject().GetComponent<WheeledBody>();
    if (wheels == nullptr) return;
    const auto& states = wheels->wheelStates();
    const auto& settings = wheels->wheels();
    smoke_.resize(states.size(), 0.0f);
    wasMarking_.resize(states.size(), false);
    lastMark_.resize(states.size(), glm::vec3(0.0f));
    const float speed = std::abs(wheels->forwardSpeed());
    skidding_ = false;
    intensity_ = 0.0f;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const WheelState& s = states[i];
        const float k = s.grounded ? Intensity(s.lateralSlip, s.longitudinalSlip, speed) : 0.0f;
        smoke_[i] = k;
        intensity_ = std::max(intensity_, k);
        if (k <= 0.0f) {
            // Ends the strip, so a later skid does not join across the gap.
            wasMarking_[i] = false;
            continue;
        }
        skidding_ = true;
        const glm::vec3 at = s.contactPoint + s.contactNormal * 0.02f;
        // Distance counts from the last recorded mark, not the last frame: at 0.1 m per frame,
        // every third frame leaves one.
        if (wasMarking_[i] && glm::length(at - lastMark_[i]) < kMarkSpacing) continue;
        SkidMark m;
        m.position = at;
        m.normal = s.contactNormal;
        const glm::vec3 along = at - lastMark_[i];
        // The first sample of a strip has no earlier point to aim from, so it takes the object's
        // forward direction.
        m.direction =
            wasMarking_[i] && glm::length(along) > 1e-4f ? glm::normalize(along) : transform().forward();
        m.width = i < settings.size() ? settings[i].width : 0.3f;
        m.intensity = k;
        m.wheel = static_cast<int>(i);
        m.continues = wasMarking_[i];
        if (marks_.size() >= capacity_) marks_.erase(marks_.begin());
        marks_.push_back(m);
        ++total_;
        lastMark_[i] = at;
        wasMarking_[i] = true;
    }
}

}  // namespace hv
