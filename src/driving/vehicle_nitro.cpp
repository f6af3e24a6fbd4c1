/*
 * Pushes the vehicle along its own z axis: Impulse mode acts from Update on the frame the key goes
 * down, Acceleration mode from FixedUpdate while it is held.
 */
#include "driving/vehicle_nitro.h"

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {

void VehicleNitro::OnEnable() {
    m_rigidbody = gameObject().GetComponent<RigidBody>();
}

bool VehicleNitro::BelowMaxVelocity() const {
    // Speed is the length of the whole velocity, so falling counts too. A missing body gives
    // false, which spares both callers a null check.
    return m_rigidbody != nullptr && glm::length(m_rigidbody->velocity()) < maxVelocity;
}

void VehicleNitro::Update() {
    const InputState* input = InputState::Instance();
    if (mode != Mode::Impulse || input == nullptr || !input->GetButtonDown(key) || !BelowMaxVelocity())
        return;
    // The limit is tested before the kick only: with the defaults, a press at 49 m/s straight
    // ahead ends near 59.
    m_rigidbody->AddRelativeForce({0.0f, 0.0f, value}, ForceMode::VelocityChange);
}

void VehicleNitro::FixedUpdate() {
    const InputState* input = InputState::Instance();
    if (mode != Mode::Acceleration || input == nullptr || !input->GetButton(key) || !BelowMaxVelocity())
        return;
    m_rigidbody->AddRelativeForce({0.0f, 0.0f, value}, ForceMode::Acceleration);
}

}  // namespace hv::driving
