#pragma once

#include "engine/core/component.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::controls {

// The truck's pedals for one frame from the player's steering `steer`, acceleration `accel` (-1..1, throttle
// positive) and the truck's signed forward speed (m/s). The pedal against the way the truck rolls brakes it
// (forwards and backwards) before it drives the other way; at a standstill it drives either way; letting go
// while rolling coasts on the engine brake, and at a crawl holds the truck on the handbrake.
VehicleInput VehicleInputFor(float steer, float accel, float forwardSpeed);

// Steering from keys or the d-pad moves toward the player's at a limited rate: quick standing still,
// slower at speed and when backing up, so a key press does not throw the wheel to full lock at once.
// Letting go returns it to centre faster than it went out.
float StepSteer(float current, float wanted, float forwardSpeed, float dt);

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
    float steer_ = 0.0f;
    bool buttonSteering_ = false;
};

// Rumbles the controller when the truck it sits on takes a hard knock.
class ImpactRumble : public Component {
public:
    float minImpulse = 4000.0f;    // N*s; kerbs and bumps stay quiet
    float fullImpulse = 40000.0f;  // N*s at full strength
    int milliseconds = 180;

    // 0 below minImpulse, rising to 1 at fullImpulse.
    float StrengthFor(float impulse) const;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace hv::controls
