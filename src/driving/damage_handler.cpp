/*
 * Turns the impulse of a collision with one of the listed layers into damage and passes it to the
 * running mission, if there is one.
 */
#include "driving/damage_handler.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "driving/mission_damage_seam.h"

namespace hv::driving {

float DamageHandler::DamageFor(float magnitude) const {
    // Written as a negated comparison so that a NaN magnitude also gives 0.
    if (!(magnitude > threshold)) return 0.0f;
    // Linear up to a cap: 75000 gives 45, and 150000 or more gives 90.
    return std::min(magnitude, kFullDamageImpulse) / kFullDamageImpulse * kMaxDamagePerImpact;
}

void DamageHandler::OnCollisionEnter(const Collision& collision) {
    if (std::find(damageLayers.begin(), damageLayers.end(), collision.otherLayer) == damageLayers.end())
        return;
    const float damage = DamageFor(glm::length(collision.impulse));
    if (damage <= 0.0f) return;
    if (MissionDamageSeam* mission = MissionDamageSeam::Instance()) mission->TakeDamage(damage);
}

}  // namespace hv::driving
