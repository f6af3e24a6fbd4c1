#include "controls/truck_input.h"

#include <algorithm>
#include <cmath>

#include "controls/input_manager.h"
#include "core/game/game_manager.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"

namespace hv::controls {

VehicleInput VehicleInputFor(float steer, float accel, float v) {
    VehicleInput in;
    in.steer = steer;
    if (v <= -1.0f) {
        if (accel > 0.0f) {
            in.brake = accel;
        } else if (accel == 0.0f) {
            in.brake = 0.1f;
        } else {
            in.throttle = accel;
        }
    } else if (v < 1.0f) {
        if (accel == 0.0f) {
            in.brake = 1.0f;
            in.handbrake = 1.0f;
        } else {
            in.throttle = accel;
        }
    } else {
        if (accel > 0.0f) {
            in.throttle = accel;
        } else if (accel == 0.0f) {
            in.brake = 0.1f;
        } else if ((steer >= -0.1f && steer <= 0.1f) || v < 10.0f) {
            in.brake = std::abs(accel);
        } else {
            // Braking hard into a fast turn locks the rear wheels instead, for a controlled slide.
            in.handbrake = std::abs(accel);
        }
    }
    return in;
}

bool TruckInputController::IsActiveTruck() const {
    core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance();
    if (vehicles == nullptr) return true;  // a lone truck in a test scene
    core::VehicleSeam* active = vehicles->GetActiveVehicle();
    const Transform* truck = active != nullptr ? active->VehicleTransform() : nullptr;
    return truck != nullptr && (truck == &transform() || transform().IsChildOf(*truck));
}

void TruckInputController::Update() {
    const core::GameManager* game = core::GameManager::Instance();
    if (game != nullptr && game->IsPaused) return;
    const InputManager* input = InputManager::Instance();
    VehicleController* controller = gameObject().GetComponent<VehicleController>();
    if (input == nullptr || controller == nullptr || !IsActiveTruck()) return;
    VehicleInput in =
        VehicleInputFor(input->GetHorizontalTurn(), input->GetAcceleration(), controller->speed());
    // The handbrake key works in every case, as the help popup promises.
    in.handbrake = std::max(in.handbrake, std::clamp(input->GetHandbrake(), 0.0f, 1.0f));
    last_ = in;
    controller->SetInput(in);
}

void TruckInputController::HashState(StateHash& hash) const {
    hash.Add(last_.steer);
    hash.Add(last_.throttle);
    hash.Add(last_.brake);
    hash.Add(last_.handbrake);
}

float ImpactRumble::StrengthFor(float impulse) const {
    if (!std::isfinite(impulse) || impulse < MinImpulse || FullImpulse <= MinImpulse) return 0.0f;
    return std::clamp((impulse - MinImpulse) / (FullImpulse - MinImpulse), 0.1f, 1.0f);
}

void ImpactRumble::OnCollisionEnter(const Collision& collision) {
    const float strength = StrengthFor(glm::length(collision.impulse));
    if (strength <= 0.0f) return;
    if (const InputManager* input = InputManager::Instance()) input->Rumble(strength, Milliseconds);
}

}  // namespace hv::controls
