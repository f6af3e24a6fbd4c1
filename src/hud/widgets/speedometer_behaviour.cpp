/*
 * Turns a speed into a needle rotation every frame. The speed's magnitude is mapped linearly from
 * the speed range to the dial's scale, and that value is turned into an angle and applied to the
 * arrow. Without a vehicle manager the speed counts as 0.
 */
#include "hud/widgets/speedometer_behaviour.h"

#include <cmath>

#include "core/seams/vehicle_manager_hud_seam.h"
#include "engine/core/transform.h"

namespace hv::hud {

SpeedometerBehaviour::~SpeedometerBehaviour() = default;

void SpeedometerBehaviour::Awake() {
    registration_.Replace<SpeedometerBehaviour>(this);
}

void SpeedometerBehaviour::OnDestroy() {
    registration_.Release();
}

void SpeedometerBehaviour::Update() {
    const core::VehicleManagerHudSeam* vehicles = core::VehicleManagerHudSeam::Instance();
    ApplySpeed(vehicles != nullptr ? vehicles->ActiveControllerSpeed() : 0.0f);
}

float SpeedometerBehaviour::NeedleAngle(float controllerSpeed) const {
    const float v = std::fabs(controllerSpeed);
    // A degenerate range would divide by zero: the needle rests at the scale's start instead.
    const float s =
        maxSpeed != minSpeed ? Scale(minSpeed, maxSpeed, minSpeedScaled, maxSpeedScaled, v) : minSpeedScaled;
    // Subtracting makes a faster truck give a smaller angle when the multiplier is positive: with
    // s = 0.5, constant 135 and multiplier 270 the angle is 0.
    return angleConstant - angleMultiplier * s;
}

float SpeedometerBehaviour::ApplySpeed(float controllerSpeed) {
    currentVehicleSpeed = std::fabs(controllerSpeed);
    const float angle = NeedleAngle(controllerSpeed);
    // Replaces the arrow's whole local rotation, so a tilt about x or y is lost.
    if (arrow != nullptr) arrow->SetLocalRotation(Transform::EulerToQuat({0.0f, 0.0f, angle}));
    return angle;
}

}  // namespace hv::hud
