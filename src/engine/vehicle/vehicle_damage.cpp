/*
 * Turns hard collisions into lasting dents on body panels and bends mesh vertices to match.
 * OnCollisionEnter converts the contact to local space and hands it to ApplyImpact, which adds to
 * the offset of each panel in reach and caps it. DeformVertices later applies those offsets with
 * the same linear fall-off. A revision counter shared by the methods that change panels tells
 * readers when to rebuild.
 */
#include "engine/vehicle/vehicle_damage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"

namespace hv {

void VehicleDamage::SetPanels(std::vector<DamagePanel> panels) {
    for (auto& p : panels) {
        // The radius is a divisor in both fall-offs, so it is kept at 1 mm or more. A non-finite
        // maxOffset becomes 0, which leaves that panel unable to dent.
        p.radius = std::isfinite(p.radius) ? std::max(p.radius, 1e-3f) : 1.0f;
        p.maxOffset = std::isfinite(p.maxOffset) ? std::max(p.maxOffset, 0.0f) : 0.0f;
        p.offset = glm::vec3(0.0f);
    }
    panels_ = std::move(panels);
    ++revision_;
}

void VehicleDamage::SetImpulseThreshold(float impulse) {
    // A non-finite value keeps the previous threshold.
    threshold_ = std::isfinite(impulse) ? std::max(impulse, 0.0f) : threshold_;
}

void VehicleDamage::SetDeformPerImpulse(float metresPerImpulse) {
    deformPerImpulse_ =
        std::isfinite(metresPerImpulse) ? std::max(metresPerImpulse, 0.0f) : deformPerImpulse_;
}

void VehicleDamage::ApplyImpact(const glm::vec3& localPoint, const glm::vec3& localDirection, float impulse) {
    // Written as a negated comparison so that NaN is rejected too; infinity passes it and is
    // caught by the second test.
    if (!(impulse > threshold_) || !std::isfinite(impulse)) return;
    const float length = glm::length(localDirection);
    if (!(length > 1e-6f) || !std::isfinite(length)) return;
    const glm::vec3 dir = localDirection / length;
    // With the defaults, 12000 N·s gives (12000 - 2000) * 0.00002 = 0.2 m at a panel's centre, and
    // 0.1 m at half its radius.
    const float depth = (impulse - threshold_) * deformPerImpulse_;
    bool changed = false;
    for (auto& p : panels_) {
        const float distance = glm::length(p.localPosition - localPoint);
        if (distance >= p.radius) continue;
        p.offset += dir * depth * (1.0f - distance / p.radius);
        const float dent = glm::length(p.offset);
        // Repeated hits add up, so the total is scaled back to the limit while its direction is
        // kept.
        if (dent > p.maxOffset) p.offset *= p.maxOffset / dent;
        changed = true;
    }
    if (changed) ++revision_;
}

void VehicleDamage::Repair() {
    for (auto& p : panels_) p.offset = glm::vec3(0.0f);
    ++revision_;
}

float VehicleDamage::damage() const {
    float sum = 0.0f, max = 0.0f;
    for (const auto& p : panels_) {
        sum += glm::length(p.offset);
        max += p.maxOffset;
    }
    // Total dent over total limit, so panels with a larger limit weigh more: limits 0.3 and 0.1
    // with only the first fully dented give 0.75. No panels gives 0.
    return max > 0.0f ? std::clamp(sum / max, 0.0f, 1.0f) : 0.0f;
}

void VehicleDamage::DeformVertices(std::span<const glm::vec3> rest, std::span<glm::vec3> out) const {
    const std::size_t n = std::min(rest.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 moved = rest[i];
        for (const auto& p : panels_) {
            // Measured from the rest position, not from `moved`, so overlapping panels add up
            // without one changing the reach of another.
            const float distance = glm::length(rest[i] - p.localPosition);
            if (distance < p.radius) moved += p.offset * (1.0f - distance / p.radius);
        }
        out[i] = moved;
    }
}

void VehicleDamage::OnCollisionEnter(const Collision& collision) {
    if (collision.contacts.empty()) return;
    // The impulse of the whole collision is applied at the first contact point alone.
    const float impulse = glm::length(collision.impulse);
    const Transform& t = transform();
    // The contact normal points into this body, which is the way its panel gets pushed.
    ApplyImpact(t.InverseTransformPoint(collision.contacts.front().point),
                t.InverseTransformDirection(collision.contacts.front().normal), impulse);
}

void VehicleDamage::HashState(StateHash& hash) const {
    for (const auto& p : panels_) hash.Add(p.offset);
}

}  // namespace hv
