#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/layers.h"
#include "engine/vehicle/wheel.h"

namespace hv {

class PhysicsWorld;

// A body that stands on ray-cast wheels; put it next to the RigidBody. The base rolls freely, which is
// what a trailer needs; VehicleController adds an engine, brakes and steering.
class WheeledBody : public Component {
public:
    const std::vector<WheelSettings>& wheels() const { return wheels_; }
    // Wheels with a non-positive radius or rest length are dropped with a logged error.
    void SetWheels(std::vector<WheelSettings> wheels);
    const std::vector<WheelState>& wheelStates() const { return states_; }

    // Signed speed along the body's forward axis (m/s), positive forwards.
    float forwardSpeed() const { return forwardSpeed_; }
    bool AnyWheelGrounded() const;

    // Stiffness of the anti-roll bars (N per metre of left/right compression difference), per axle.
    float antiRoll() const { return antiRoll_; }
    void SetAntiRoll(float newtonsPerMetre);
    // What the wheels stand on.
    LayerMask groundMask() const { return groundMask_; }
    void SetGroundMask(LayerMask mask) { groundMask_ = mask; }

    // Applied to every wheel while not overridden by a subclass (a parked trailer's brake), N.
    float rollingBrakeForce() const { return rollingBrake_; }
    void SetRollingBrakeForce(float newtons);

    void OnEnable() override;
    void OnDisable() override;
    void HashState(StateHash& hash) const override;

    // --- Backend side -------------------------------------------------------------------------------
    std::uint32_t wheelsVersion() const { return wheelsVersion_; }
    // Fills one command per wheel for the next step of `step` seconds.
    virtual void ComputeCommands(float step, std::vector<WheelCommand>& out);
    void MirrorFromSimulation(float forwardSpeed, const std::vector<WheelState>& states);
    void SetRegisteredWorld(PhysicsWorld* world) { registeredWith_ = world; }
    PhysicsWorld* registeredWorld() const { return registeredWith_; }

private:
    std::vector<WheelSettings> wheels_;
    std::vector<WheelState> states_;
    float forwardSpeed_ = 0.0f;
    float antiRoll_ = 0.0f;
    float rollingBrake_ = 0.0f;
    LayerMask groundMask_ = kAllLayers;
    std::uint32_t wheelsVersion_ = 0;
    PhysicsWorld* registeredWith_ = nullptr;
};

}  // namespace hv
