/*
 * Turns the driver's input into an engine force, brake force and steer angle for each wheel, and
 * derives a gear and rpm from the speed. The setters replace non-finite values and limit the rest,
 * so the per-step code can divide and compare without checking again. ComputeCommands lets the
 * base fill one command per wheel, decides from the rolling direction whether a pedal drives or
 * brakes, then splits the total forces over the flagged wheels. It ends with UpdateRpm, which
 * relies on the reversing flag set earlier in the same call.
 */
#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/state_hash.h"

namespace hv {

namespace {
// Top speeds are stored in km/h but compared with a forward speed in m/s: 90 km/h becomes 25 m/s.
constexpr float kKmhToMs = 1.0f / 3.6f;
// Below this speed (m/s) the brake pedal turns into reverse, and throttle against the roll brakes.
constexpr float kReverseEngageSpeed = 0.5f;
// The finite test comes first because clamp lets NaN through. Infinity also becomes 0, not the
// upper bound; 0 lies inside the range of every caller here.
float Clean(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}
float NonNegative(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}
}  // namespace

void VehicleController::SetInput(const VehicleInput& input) {
    input_.steer = Clean(input.steer, -1.0f, 1.0f);
    input_.throttle = Clean(input.throttle, -1.0f, 1.0f);
    input_.brake = Clean(input.brake, 0.0f, 1.0f);
    input_.handbrake = Clean(input.handbrake, 0.0f, 1.0f);
}

void VehicleController::SetMaxDriveForce(float newtons) {
    maxDriveForce_ = NonNegative(newtons);
}
void VehicleController::SetMaxSpeedForward(float kmh) {
    maxSpeedForward_ = NonNegative(kmh);
}
void VehicleController::SetMaxSpeedReverse(float kmh) {
    maxSpeedReverse_ = NonNegative(kmh);
}
void VehicleController::SetBrakeForce(float newtons) {
    brakeForce_ = NonNegative(newtons);
}
void VehicleController::SetHandbrakeForce(float newtons) {
    handbrakeForce_ = NonNegative(newtons);
}

void VehicleController::SetCoastingBrake(float fractionOfBrakeForce) {
    coastingBrake_ = Clean(fractionOfBrakeForce, 0.0f, 1.0f);
}

void VehicleController::SetSteerAngles(float standstillDegrees, float topSpeedDegrees) {
    // Set first, because it is the upper bound for the next line: the lock can shrink with speed
    // but not grow. Asking for 35 and 50 stores 35 and 35.
    maxSteerAngle_ = Clean(standstillDegrees, 0.0f, 80.0f);
    steerAtTopSpeed_ = Clean(topSpeedDegrees, 0.0f, maxSteerAngle_);
}

float VehicleController::SteerLimit(float speed) const {
    // Backing up, the same speed covers a larger share of the (much lower) reverse range.
    const float top =
        (speed < 0.0f ? std::min(maxSpeedReverse_, maxSpeedForward_) : maxSpeedForward_) * kKmhToMs;
    // With a top speed of zero t stays 0, which gives the standstill lock and avoids the division.
    // With the defaults, 40 km/h forwards gives t = 0.5 and 35 + (8 - 35) * 0.5 = 21.5 degrees.
    const float t = top > 0.0f ? std::clamp(std::abs(speed) / top, 0.0f, 1.0f) : 0.0f;
    const float degrees = maxSteerAngle_ + (steerAtTopSpeed_ - maxSteerAngle_) * t;
    return degrees * 3.14159265f / 180.0f;
}

void VehicleController::SetRpmRange(float idle, float max) {
    idleRpm_ = NonNegative(idle);
    // Keeps the maximum above idle, so the span used by UpdateRpm does not turn negative: 700 and
    // 500 are stored as 700 and 701.
    maxRpm_ = std::max(idleRpm_ + 1.0f, NonNegative(max));
}

void VehicleController::SetGearCount(int gears) {
    gearCount_ = std::clamp(gears, 1, 16);
}

void VehicleController::ComputeCommands(float step, std::vector<WheelCommand>& out) {
    // Must run first: it sizes `out` to one cleared command per wheel and writes the rolling
    // brake, which the loop below indexes and adds to.
    WheeledBody::ComputeCommands(step, out);
    const auto& ws = wheels();
    const float v = forwardSpeed();

    float drive = input_.throttle;
    float brake = input_.brake;
    // Near standstill or already rolling back, the brake pedal becomes reverse drive: brake 0.6
    // gives drive -0.6 and no braking. A pressed forward throttle prevents this, so the brake then
    // still brakes.
    if (brake > 0.0f && drive <= 0.0f && v < kReverseEngageSpeed) {
        drive = -brake;
        brake = 0.0f;
    } else if (drive > 0.0f && v < -kReverseEngageSpeed) {
        // When both pedals are pressed the stronger one sets the braking; they don't add up.
        // Rolling back with throttle 0.7 and brake 0.2 brakes at 0.7.
        brake = std::max(brake, drive);
        drive = 0.0f;
    } else if (drive < 0.0f && v > kReverseEngageSpeed) {
        brake = std::max(brake, -drive);
        drive = 0.0f;
    }
    // Decided before the speed limits below clear `drive`, so the flag stays set while the truck
    // holds its top reverse speed.
    reversing_ = drive < 0.0f || v < -kReverseEngageSpeed;
    // The engine simply stops pushing at top speed, so drag and slopes set how far below it we settle.
    if (drive > 0.0f && v >= maxSpeedForward_ * kKmhToMs) drive = 0.0f;
    // Unlike the forward check, this limit scales with the pedal: at 20 km/h (5.56 m/s) and drive
    // -0.5 the push ends at 2.78 m/s.
    if (drive < 0.0f && -v >= maxSpeedReverse_ * kKmhToMs * -drive) drive = 0.0f;
    // No pedal at all: engine braking and rolling resistance slow the truck whichever way it rolls.
    const bool coasting = input_.throttle == 0.0f && input_.brake == 0.0f;
    const float coast = coasting ? coastingBrake_ * brakeForce_ : 0.0f;

    // Counts of flagged wheels, used as divisors so that the total force stays the same whatever
    // the number of wheels: 8000 N over four drive wheels is 2000 N each.
    int driven = 0, braked = 0, handbraked = 0;
    for (const auto& w : ws) {
        driven += w.drive;
        braked += w.brake;
        handbraked += w.handbrake;
    }
    const float steerAngle = input_.steer * SteerLimit(v);
    for (std::size_t i = 0; i < ws.size(); ++i) {
        WheelCommand& c = out[i];
        if (ws[i].drive && driven > 0) c.engineForce = drive * maxDriveForce_ / static_cast<float>(driven);
        if (ws[i].brake && braked > 0) c.brakeForce += brake * brakeForce_ / static_cast<float>(braked);
        // Coasting drag goes to all wheels, with or without a brake: 3000 N over six wheels adds
        // 500 N to each.
        c.brakeForce += coast / static_cast<float>(ws.size());
        if (ws[i].handbrake && handbraked > 0)
            c.brakeForce += input_.handbrake * handbrakeForce_ / static_cast<float>(handbraked);
        if (ws[i].steer) c.steerAngle = steerAngle;
    }
    UpdateRpm(v);
}

void VehicleController::UpdateRpm(float speed) {
    // The floor of 0.1 m/s keeps the division below defined when the top speed is set to zero.
    const float top = std::max(maxSpeedForward_ * kKmhToMs, 0.1f);
    const float fraction = std::clamp(std::abs(speed) / top, 0.0f, 1.0f);
    // Each gear covers an equal slice of the speed range.
    const float position = fraction * static_cast<float>(gearCount_);
    // With six gears, half of top speed gives position 3.0, so gear 4 at the bottom of its range.
    // At top speed position is 6.0; the min keeps gear 6, and inGear reaches 1.
    gear_ = std::min(static_cast<int>(position), gearCount_ - 1) + 1;
    const float inGear = std::clamp(position - static_cast<float>(gear_ - 1), 0.0f, 1.0f);
    // The brake pedal counts as load only in reverse, where it acts as the throttle. At the end of
    // a gear with 700 to 2500 rpm, no load gives 2230 and full load 2500.
    const float load =
        std::max(std::abs(input_.throttle), input_.brake > 0.0f && reversing_ ? input_.brake : 0.0f);
    // Low gears rev out fully; a light throttle keeps revs a little lower.
    rpm_ = idleRpm_ + (maxRpm_ - idleRpm_) * inGear * (0.85f + 0.15f * load);
}

void VehicleController::HashState(StateHash& hash) const {
    WheeledBody::HashState(hash);
    hash.Add(input_.steer);
    hash.Add(input_.throttle);
    hash.Add(input_.brake);
    hash.Add(input_.handbrake);
    hash.Add(maxDriveForce_);
    hash.Add(maxSpeedForward_);
}

}  // namespace hv
