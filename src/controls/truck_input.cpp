#include "controls/truck_input.h"

#include <algorithm>
#include <cmath>

#include "controls/input_manager.h"
#include "core/game/game_manager.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"

namespace hv::controls {

VehicleInput VehicleInputFor(float steer, float accel, float v) {
    VehicleInput in;
    in.steer = steer;
    if (v <= -1.0f || v >= 1.0f) {
        const bool forward = v > 0.0f;
        if (accel == 0.0f) return in;  // coast: the controller's engine braking slows it
        if (forward && accel < 0.0f) {
            if ((steer >= -0.1f && steer <= 0.1f) || v < 10.0f)
                in.brake = -accel;
            else
                // Braking hard into a fast turn locks the rear wheels instead, for a controlled slide.
                in.handbrake = -accel;
            return in;
        }
        // Pedal the way it rolls drives; against a reversing truck it brakes first (the controller
        // turns a push against the roll into braking until the truck has stopped).
        in.throttle = accel;
        return in;
    }
    if (accel == 0.0f) {
        in.handbrake = 1.0f;  // let go at a crawl: held on the handbrake
    } else {
        in.throttle = accel;
    }
    return in;
}

float SteerRate(float forwardSpeed, bool towardsCentre) {
    // Full lock to full lock in about 0.4 s standing, 1 s at speed and when backing up.
    const float standing = 5.0f, moving = 2.0f;
    const float t = std::clamp(std::abs(forwardSpeed) / 20.0f, 0.0f, 1.0f);
    float rate = standing + (moving - standing) * t;
    if (forwardSpeed < -1.0f) rate = std::min(rate, moving);
    return towardsCentre ? rate * 1.5f : rate;
}

float StepSteer(float current, float wanted, float forwardSpeed, float dt) {
    if (!std::isfinite(wanted)) wanted = 0.0f;
    if (!std::isfinite(current)) current = 0.0f;
    const bool towardsCentre = std::abs(wanted) < std::abs(current) && wanted * current >= 0.0f;
    const float step = SteerRate(forwardSpeed, towardsCentre) * std::max(dt, 0.0f);
    return current + std::clamp(wanted - current, -step, step);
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
    if (game != nullptr && game->Flow().IsPaused()) return;
    const InputManager* input = InputManager::Instance();
    VehicleController* controller = gameObject().GetComponent<VehicleController>();
    if (input == nullptr || controller == nullptr || !IsActiveTruck()) return;
    const float v = controller->speed();
    const float wanted = input->GetHorizontalTurn();
    // Keys and d-pad steer all or nothing, so they turn the wheel at a limited rate (also while it comes
    // back to centre after them); a stick or the touch wheel is followed as it is, the player sets the rate.
    const bool fromButtons = input->SteeringFromButtons();
    buttonSteering_ = fromButtons || (buttonSteering_ && wanted == 0.0f && steer_ != 0.0f);
    steer_ = buttonSteering_ ? StepSteer(steer_, wanted, v, time().deltaTime) : wanted;
    VehicleInput in = VehicleInputFor(steer_, input->GetAcceleration(), v);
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
    if (!std::isfinite(impulse) || impulse < minImpulse || fullImpulse <= minImpulse) return 0.0f;
    return std::clamp((impulse - minImpulse) / (fullImpulse - minImpulse), 0.1f, 1.0f);
}

void ImpactRumble::OnCollisionEnter(const Collision& collision) {
    const float strength = StrengthFor(glm::length(collision.impulse));
    if (strength <= 0.0f) return;
    if (const InputManager* input = InputManager::Instance()) input->Rumble(strength, milliseconds);
}

}  // namespace hv::controls
