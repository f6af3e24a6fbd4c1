#pragma once

#include "engine/core/component.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::controls {

// The truck's pedals for one frame from the player's steering `steer`, acceleration `accel` (-1..1, throttle
// positive) and the truck's signed forward speed (m/s). Pulling back while rolling forward brakes; at a
// standstill it reverses; letting go at a standstill holds the truck on the handbrake.
VehicleInput VehicleInputFor(float steer, float accel, float forwardSpeed);

// Feeds the player's input to the truck's controller every frame. The input manager puts one on the active
// truck; it does nothing while the game is paused (the truck keeps the inputs it had) or while its truck is
// not the active one.
class TruckInputController : public Component {
public:
    void Update() override;
    void HashState(StateHash& hash) const override;

private:
    bool IsActiveTruck() const;
    VehicleInput last_;
};

// Rumbles the controller when the truck it sits on takes a hard knock.
class ImpactRumble : public Component {
public:
    float MinImpulse = 4000.0f;    // N*s; kerbs and bumps stay quiet
    float FullImpulse = 40000.0f;  // N*s at full strength
    int Milliseconds = 180;

    // 0 below MinImpulse, rising to 1 at FullImpulse.
    float StrengthFor(float impulse) const;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace hv::controls
