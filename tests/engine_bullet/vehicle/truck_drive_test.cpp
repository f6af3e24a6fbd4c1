/*
 * Drives the truck, alone or with its trailer, through the whole simulation and checks speeds,
 * headings, wheel contact and hitch forces against bounds worked out from the rig's data. Each
 * test builds its own scene and lets the truck settle on its springs before giving it pedals,
 * since it starts with them unloaded. Inputs stay in force until the next SetInput, so a test is a
 * sequence of pedal settings with simulated time between them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/state_hash.h"
#include "engine_bullet/truck_rig.h"

namespace hv::test {
namespace {

// Has to match the forward limit that MakeTruck sets.
constexpr float kTopSpeed = 60.0f / 3.6f;  // m/s

VehicleController& Controller(GameObject& truck) {
    return *truck.GetComponent<VehicleController>();
}

TEST(TruckDrive, SettlesOnItsWheels) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    s.RunSeconds(2.0f);
    auto& vc = Controller(truck);
    const auto* road = s.world.Find("Ground")->GetComponent<BoxCollider>();
    for (const WheelState& w : vc.wheelStates()) {
        EXPECT_TRUE(w.grounded);
        EXPECT_EQ(w.ground, road);
        // 8 t on four 200 kN/m springs: about 10 cm each.
        EXPECT_NEAR(w.compression, 8000.0f * 9.81f / 4.0f / 200000.0f, 0.03f);
    }
    EXPECT_NEAR(vc.speed(), 0.0f, 0.05f);
    // An up.y of 0.999 allows a tilt of about 2.5 degrees.
    EXPECT_GT(truck.transform().up().y, 0.999f);
}

TEST(TruckDrive, AcceleratesToTopSpeedAndNoFurtherThenBrakesToAStop) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& vc = Controller(truck);
    s.RunSeconds(1.0f);
    // The four inputs are steer, throttle, brake and handbrake, in that order.
    vc.SetInput({0, 1, 0, 0});
    float fastest = 0.0f;
    for (int i = 0; i < 15 * 60; ++i) {
        s.Run(1);
        fastest = std::max(fastest, vc.speed());
    }
    // The engine cuts out at top speed, so one step of push (a = F/m) is the most it can overshoot.
    const float oneStep = 40000.0f / 8000.0f / 80.0f;
    // The final speed must be at least 16.17 m/s, while the peak over all frames may reach about
    // 16.75: 16.67 plus 0.0625 for one step and 0.02 of slack.
    EXPECT_GT(vc.speed(), kTopSpeed * 0.97f);
    EXPECT_LE(fastest, kTopSpeed + oneStep + 0.02f);
    EXPECT_GT(vc.engineRpm(), vc.idleRpm());
    EXPECT_NEAR(truck.transform().position().x, 0.0f, 0.5f);  // straight on, no drift

    vc.SetInput({0, 0, 1, 0});
    int frames = 0;
    // The loop ends at 0.3 m/s, not at zero, because a brake held at rest would start the truck
    // backwards. The 20 s cap keeps a truck that never slows from hanging the test.
    while (vc.speed() > 0.3f && frames < 20 * 60) {
        s.Run(1);
        ++frames;
    }
    EXPECT_LT(frames, 10 * 60);
    // Held brakes at a standstill mean reverse; let go and pull the handbrake to stay put.
    vc.SetInput({0, 0, 0, 1});
    s.RunSeconds(2.0f);
    EXPECT_NEAR(vc.speed(), 0.0f, 0.1f);
}

TEST(TruckDrive, HoldingBrakeAtAStandstillReversesUpToTheReverseLimit) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& vc = Controller(truck);
    vc.SetMaxSpeedReverse(10.0f);
    s.RunSeconds(1.0f);
    vc.SetInput({0, 0, 1, 0});
    s.RunSeconds(6.0f);
    EXPECT_TRUE(vc.isReversing());
    // 10 km/h is 2.78 m/s, so the speed has to end between -2.64 and -2.88.
    EXPECT_LT(vc.speed(), -10.0f / 3.6f * 0.95f);
    EXPECT_GT(vc.speed(), -10.0f / 3.6f - 0.1f);
    EXPECT_LT(truck.transform().position().z, -5.0f);
}

// Backs the truck up to `speed` m/s (negative) on a full reverse pedal.
void BackUpTo(PhysicsScene& s, VehicleController& vc, float speed) {
    vc.SetInput({0, -1, 0, 0});
    for (int i = 0; i < 10 * 60 && vc.speed() > speed; ++i) s.Run(1);
    // A fatal assertion leaves just this helper, not the test that called it; the caller carries
    // on with the failure recorded.
    ASSERT_LE(vc.speed(), speed);
}

TEST(TruckDrive, AReversingTruckLeftAloneRollsToRestAndTheForwardPedalBrakesItFirst) {
    struct Case {
        const char* what;
        VehicleInput pedals;
        float withinSeconds;
    };
    const Case cases[] = {
        {"no pedal: engine braking", {0, 0, 0, 0}, 12.0f},
        {"forward pedal: brakes before it drives forwards", {0, 1, 0, 0}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        s.Ground();
        auto& truck = MakeTruck(s);
        auto& vc = Controller(truck);
        // 20 km/h is 5.56 m/s, which leaves room to reach the -4 m/s the test starts from.
        vc.SetMaxSpeedReverse(20.0f);
        s.RunSeconds(1.0f);
        BackUpTo(s, vc, -4.0f);
        vc.SetInput(c.pedals);
        int frames = 0;
        // Speeds are negative here, so the minimum is the fastest the truck went backwards. It may
        // already be a little past -4 when the pedals change, hence the bound of -4.2 below.
        float slowest = vc.speed();
        while (vc.speed() < -0.3f && frames < c.withinSeconds * 60) {
            s.Run(1);
            ++frames;
            slowest = std::min(slowest, vc.speed());
        }
        EXPECT_GE(vc.speed(), -0.3f);
        EXPECT_GE(slowest, -4.2f);  // it never sped up backwards
    }
}

TEST(TruckDrive, ReverseSpeedFollowsThePedal) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& vc = Controller(truck);
    vc.SetMaxSpeedReverse(20.0f);
    s.RunSeconds(1.0f);
    vc.SetInput({0, -0.5f, 0, 0});
    s.RunSeconds(8.0f);
    // Half a pedal asks for half the 20 km/h limit: 10 km/h, or 2.78 m/s.
    EXPECT_NEAR(vc.speed(), -10.0f / 3.6f, 0.3f);
    // Backing up, the lock falls over the reverse range: at the reverse limit it is the top-speed lock.
    EXPECT_FLOAT_EQ(vc.SteerLimit(-20.0f / 3.6f), glm::radians(vc.steerAngleAtTopSpeed()));
    // The same 3 m/s is 54% of the reverse range (5.56 m/s) but 18% of the forward one (16.67
    // m/s), so the lock has fallen further in reverse.
    EXPECT_LT(vc.SteerLimit(-3.0f), vc.SteerLimit(3.0f));
}

TEST(TruckDrive, SteeringRightTurnsRightAndLockFallsWithSpeed) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& vc = Controller(truck);
    s.RunSeconds(1.0f);
    vc.SetInput({0, 0.5f, 0, 0});
    s.RunSeconds(3.0f);
    // Taken once the truck is rolling, so the check below measures the turn alone.
    const float before = HeadingDegrees(truck);
    vc.SetInput({1, 0.3f, 0, 0});
    s.RunSeconds(3.0f);
    EXPECT_GT(HeadingDegrees(truck) - before, 30.0f);
    EXPECT_GT(truck.transform().position().x, 2.0f);
    // 0.97 allows a lean of about 14 degrees.
    EXPECT_GT(truck.transform().up().y, 0.97f);  // anti-roll keeps it upright

    EXPECT_FLOAT_EQ(vc.SteerLimit(0.0f), glm::radians(vc.maxSteerAngle()));
    EXPECT_FLOAT_EQ(vc.SteerLimit(-kTopSpeed), glm::radians(vc.steerAngleAtTopSpeed()));
    EXPECT_LT(vc.SteerLimit(kTopSpeed * 0.5f), vc.SteerLimit(1.0f));
}

TEST(TruckDrive, TrailerFollowsThroughATurnOnItsHitch) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& trailer = MakeTrailer(s, truck);
    auto& joint = Couple(truck, trailer);
    auto& vc = Controller(truck);
    s.RunSeconds(1.0f);
    vc.SetInput({0, 0.6f, 0, 0});
    s.RunSeconds(3.0f);
    vc.SetInput({0.7f, 0.4f, 0, 0});
    s.RunSeconds(4.0f);
    // The truck starts out facing +z, heading 0, so this is the whole turn so far.
    const float truckTurned = HeadingDegrees(truck);
    EXPECT_GT(truckTurned, 40.0f);
    EXPECT_GT(HeadingDegrees(trailer), 10.0f);  // already swinging after the truck
    vc.SetInput({0, 0.4f, 0, 0});
    s.RunSeconds(8.0f);
    // Straight again: the trailer has lined up behind the truck, still on the hitch.
    EXPECT_NEAR(HeadingDegrees(trailer), HeadingDegrees(truck), 8.0f);
    const glm::vec3 hitchOnTruck = truck.transform().TransformPoint({0, 1.2f, -3.0f});
    // In trailer space this is the nose, the point MakeTrailer put on the hitch. If the joint
    // holds, both points stay together in the world.
    const glm::vec3 hitchOnTrailer = trailer.transform().TransformPoint({0, 0, 4.5f});
    EXPECT_LT(glm::length(hitchOnTruck - hitchOnTrailer), 0.15f);
    EXPECT_NE(truck.GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_GT(glm::length(joint.currentForce()), 0.0f);
    for (const WheelState& w : trailer.GetComponent<TrailerWheels>()->wheelStates()) EXPECT_TRUE(w.grounded);
}

TEST(TruckDrive, HitchSnapsOnAHardYankAndSaysSoOnce) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& trailer = MakeTrailer(s, truck);
    auto& log = truck.AddComponent<ContactRecorder>();
    auto& joint = Couple(truck, trailer, 100000.0f);
    s.RunSeconds(1.5f);
    // The trailer's centre of mass lies 2.5 m ahead of its axle and the hitch 8 m ahead, so the
    // hitch carries about 2.5 / 8 of 39 kN, or 12 kN. That is far below the 100 kN limit and well
    // above the 5 kN asked for below.
    ASSERT_TRUE(log.breakForces.empty());  // the trailer's nose weight alone is well under the limit
    EXPECT_LT(glm::length(joint.currentForce()), 100000.0f);
    EXPECT_LT(joint.currentForce().y, -5000.0f);  // the truck does carry that weight

    // A crash-like shove: the truck jumps forward, the parked trailer cannot follow that fast.
    truck.GetComponent<RigidBody>()->AddForce(truck.transform().forward() * 10.0f, ForceMode::VelocityChange);
    s.RunSeconds(1.0f);
    ASSERT_EQ(log.breakForces.size(), 1u);
    EXPECT_GE(log.breakForces[0], 100000.0f);
    // Breaking takes the component off the truck, so the joint reference must not be used from
    // here on.
    EXPECT_EQ(truck.GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_GT(glm::length(truck.transform().position() - trailer.transform().position()), 6.0f);
}

// Runs one fixed script in a fresh scene and returns the hash of the end state. Full throttle
// lasts until frame 300 and then gives way to 0.6 brake; steering comes in after frame 180 and
// stays on to the end.
std::uint64_t ScriptedDriveHash(float steer) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& trailer = MakeTrailer(s, truck);
    Couple(truck, trailer);
    // Five crates, 3 m apart from x = -6 to 6, lie across the way ahead, so loose bodies are part
    // of the hashed state too.
    for (int i = 0; i < 5; ++i) s.Box("Crate" + std::to_string(i), {3.0f * i - 6.0f, 1.0f, 25.0f}, 50.0f);
    auto& vc = Controller(truck);
    for (int frame = 0; frame < 8 * 60; ++frame) {
        vc.SetInput({frame > 180 ? steer : 0.0f, frame < 300 ? 1.0f : 0.0f, frame >= 300 ? 0.6f : 0.0f, 0});
        s.Run(1);
    }
    StateHash hash;
    s.world.HashState(hash);
    return hash.Value();
}

TEST(TruckDrive, SameScriptedDriveHashesTheSame) {
    const std::uint64_t first = ScriptedDriveHash(0.4f);
    EXPECT_EQ(first, ScriptedDriveHash(0.4f));
    // A change of 0.01 in steering must show in the hash; otherwise the equality above would prove
    // nothing.
    EXPECT_NE(first, ScriptedDriveHash(0.41f));
}

TEST(TruckDrive, BadWheelDataIsDroppedNotSimulated) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& vc = Controller(truck);
    auto wheels = vc.wheels();
    wheels.push_back(TruckWheel({0, 0, 0}, false));
    wheels.back().radius = -1.0f;
    wheels.push_back(TruckWheel({0, 0, 0}, false));
    wheels.back().suspensionRestLength = NAN;
    vc.SetWheels(wheels);
    // Both added wheels go, one for its negative radius and one for its NaN rest length, and the
    // four good ones stay.
    EXPECT_EQ(vc.wheels().size(), 4u);
    // NaN steer becomes 0, throttle 5 is clamped to 1 and brake -1 to 0. The cleaned input still
    // has to drive the truck, which the speed check at the end shows.
    vc.SetInput({NAN, 5.0f, -1.0f, 0});
    EXPECT_EQ(vc.input().steer, 0.0f);
    EXPECT_EQ(vc.input().throttle, 1.0f);
    EXPECT_EQ(vc.input().brake, 0.0f);
    s.RunSeconds(1.0f);
    EXPECT_GT(vc.speed(), 0.5f);
}

}  // namespace
}  // namespace hv::test
