#include <gtest/gtest.h>

#include "controls/truck_input.h"

namespace hv::controls {
namespace {

struct PedalCase {
    float steer, accel, speed;
    float throttle, brake, handbrake;
};

TEST(TruckInput, PedalsFollowSpeedAndDirection) {
    const PedalCase cases[] = {
        // reversing: the pedal the way it rolls drives, the other one brakes (the controller turns a
        // forward push against a backwards roll into braking), letting go coasts
        {0.0f, 0.5f, -3.0f, 0.5f, 0.0f, 0.0f},
        {0.0f, 0.0f, -3.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, -0.7f, -3.0f, -0.7f, 0.0f, 0.0f},
        {0.0f, -0.3f, -1.0f, -0.3f, 0.0f, 0.0f},  // -1 m/s counts as reversing
        // standing
        {0.0f, 0.8f, 0.0f, 0.8f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f},  // let go: held on the handbrake, no reverse push
        {0.0f, 0.0f, -0.5f, 0.0f, 0.0f, 1.0f},
        {0.0f, -0.6f, 0.9f, -0.6f, 0.0f, 0.0f},
        // forward
        {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 15.0f, 0.0f, 0.0f, 0.0f},    // coasting on the engine brake
        {0.05f, -0.8f, 20.0f, 0.0f, 0.8f, 0.0f},  // straight: brake
        {0.5f, -0.8f, 5.0f, 0.0f, 0.8f, 0.0f},    // turning but slow: brake
        {-0.5f, -0.8f, 20.0f, 0.0f, 0.0f, 0.8f},  // turning fast: handbrake
        {0.1f, -1.0f, 20.0f, 0.0f, 1.0f, 0.0f},   // 0.1 still counts as straight
    };
    for (const PedalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "steer " << c.steer << " accel " << c.accel << " v " << c.speed);
        const VehicleInput in = VehicleInputFor(c.steer, c.accel, c.speed);
        EXPECT_FLOAT_EQ(in.steer, c.steer);
        EXPECT_FLOAT_EQ(in.throttle, c.throttle);
        EXPECT_FLOAT_EQ(in.brake, c.brake);
        EXPECT_FLOAT_EQ(in.handbrake, c.handbrake);
    }
}

TEST(TruckInput, SteeringFollowsTheKeyAtALimitedRateCalmerAtSpeedAndInReverse) {
    const float dt = 1.0f / 60.0f;
    auto framesToFullLock = [&](float speed) {
        float steer = 0.0f;
        int frames = 0;
        while (steer < 1.0f && frames < 600) {
            steer = StepSteer(steer, 1.0f, speed, dt);
            ++frames;
        }
        return frames;
    };
    const int standing = framesToFullLock(0.0f), fast = framesToFullLock(25.0f),
              backing = framesToFullLock(-3.0f);
    EXPECT_GT(standing, 1);  // never full lock in one frame
    EXPECT_LT(standing, 30);
    EXPECT_GT(fast, standing);
    EXPECT_GE(backing, fast);
    // Letting go comes back faster than it went out, and never overshoots the centre.
    float steer = 1.0f;
    int back = 0;
    while (steer > 0.0f && back < 600) {
        steer = StepSteer(steer, 0.0f, 25.0f, dt);
        ++back;
    }
    EXPECT_LT(back, fast);
    EXPECT_EQ(steer, 0.0f);
    EXPECT_FLOAT_EQ(StepSteer(0.5f, std::numeric_limits<float>::quiet_NaN(), 0.0f, dt),
                    0.5f - 5.0f * 1.5f * dt);
}

TEST(TruckInput, RumbleGrowsWithTheKnock) {
    ImpactRumble rumble;
    EXPECT_EQ(rumble.StrengthFor(rumble.minImpulse - 1.0f), 0.0f);
    EXPECT_GT(rumble.StrengthFor(rumble.minImpulse + 1.0f), 0.0f);
    EXPECT_LT(rumble.StrengthFor(20000.0f), rumble.StrengthFor(30000.0f));
    EXPECT_EQ(rumble.StrengthFor(1e9f), 1.0f);
    EXPECT_EQ(rumble.StrengthFor(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

}  // namespace
}  // namespace hv::controls
