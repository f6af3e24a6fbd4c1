#pragma once

#include "engine/vehicle/wheeled_body.h"

namespace hv {

// Inputs for one vehicle; the game writes them every frame.
struct VehicleInput {
    float steer = 0.0f;      // -1 full left .. 1 full right
    float throttle = 0.0f;   // -1 (drive backwards) .. 1
    float brake = 0.0f;      // 0..1; held at a standstill it drives backwards
    float handbrake = 0.0f;  // 0..1, on the wheels flagged handbrake
};

// The truck's engine, brakes and steering on top of its wheels.
class VehicleController : public WheeledBody {
public:
    void SetInput(const VehicleInput& input);
    const VehicleInput& input() const { return input_; }

    // Total engine force shared by the drive wheels, N.
    float maxDriveForce() const { return maxDriveForce_; }
    void SetMaxDriveForce(float newtons);
    // Top speeds, km/h; the engine stops pushing once they are reached. In reverse the limit follows the
    // pedal, so a half-pressed pedal backs up at half the reverse limit.
    float maxSpeedForward() const { return maxSpeedForward_; }
    void SetMaxSpeedForward(float kmh);
    float maxSpeedReverse() const { return maxSpeedReverse_; }
    void SetMaxSpeedReverse(float kmh);
    // Total brake and handbrake forces, N, shared by the wheels that have them.
    float brakeForce() const { return brakeForce_; }
    void SetBrakeForce(float newtons);
    float handbrakeForce() const { return handbrakeForce_; }
    void SetHandbrakeForce(float newtons);
    // Engine braking and rolling resistance with no pedal pressed, as a share of the brake force (0..1);
    // it works in both directions, so a truck left alone rolls to rest.
    float coastingBrake() const { return coastingBrake_; }
    void SetCoastingBrake(float fractionOfBrakeForce);
    // Wheel angle at full lock standing still and at top speed, degrees; in between it falls linearly.
    // Reversing, the lock falls over the reverse speed range instead, so backing up stays calm.
    float maxSteerAngle() const { return maxSteerAngle_; }
    float steerAngleAtTopSpeed() const { return steerAtTopSpeed_; }
    void SetSteerAngles(float standstillDegrees, float topSpeedDegrees);
    // The wheel angle (rad) full lock gives at this speed (m/s).
    float SteerLimit(float speed) const;

    // Signed forward speed, m/s (what the rest of the game calls the truck's speed).
    float speed() const { return forwardSpeed(); }
    bool isReversing() const { return reversing_; }
    // A simple gearbox for sound: rpm climbs through each gear and drops at the shift.
    float engineRpm() const { return rpm_; }
    int gear() const { return gear_; }
    float idleRpm() const { return idleRpm_; }
    float maxRpm() const { return maxRpm_; }
    void SetRpmRange(float idle, float max);
    void SetGearCount(int gears);

    void ComputeCommands(float step, std::vector<WheelCommand>& out) override;
    void HashState(StateHash& hash) const override;

private:
    void UpdateRpm(float speed);

    VehicleInput input_;
    float maxDriveForce_ = 8000.0f;
    float maxSpeedForward_ = 80.0f;
    float maxSpeedReverse_ = 20.0f;
    float brakeForce_ = 30000.0f;
    float handbrakeForce_ = 20000.0f;
    float coastingBrake_ = 0.1f;
    float maxSteerAngle_ = 35.0f;
    float steerAtTopSpeed_ = 8.0f;
    float idleRpm_ = 700.0f;
    float maxRpm_ = 2500.0f;
    int gearCount_ = 6;
    float rpm_ = 700.0f;
    int gear_ = 1;
    bool reversing_ = false;
};

// Free-rolling wheels for a trailer; it follows whatever pulls it. A parked trailer may hold a brake
// through SetRollingBrakeForce.
class TrailerWheels : public WheeledBody {};

}  // namespace hv
