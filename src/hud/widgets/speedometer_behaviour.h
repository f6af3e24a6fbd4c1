#pragma once

#include "core/game/game_context.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv {
class Transform;
}

namespace hv::hud {

// Turns the analogue needle with the active truck's speed. The mapping is not clamped, so a truck
// faster than MaxSpeed turns the needle past the end of the dial; reversing reads like driving forward.
class SpeedometerBehaviour : public Component, public WorldInstance<SpeedometerBehaviour> {
public:
    using WorldInstance<SpeedometerBehaviour>::Instance;

    Transform* arrow = nullptr;
    float currentVehicleSpeed = 0.0f;  // last speed read, as the vehicle controller reports it
    float minSpeed = 0.0f, maxSpeed = 1.0f;
    float minSpeedScaled = 0.0f, maxSpeedScaled = 1.0f;
    float angleMultiplier = 1.0f, angleConstant = 0.0f;  // degrees

    ~SpeedometerBehaviour() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Reads the speed, keeps it and sets the needle; returns the needle's z angle in degrees.
    float ApplySpeed(float controllerSpeed);
    float NeedleAngle(float controllerSpeed) const;

    static float Scale(float oldMin, float oldMax, float newMin, float newMax, float oldValue) {
        return (newMax - newMin) * (oldValue - oldMin) / (oldMax - oldMin) + newMin;
    }

private:
    core::ManagerRegistration registration_;
};

}  // namespace hv::hud
