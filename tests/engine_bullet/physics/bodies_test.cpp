#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_time.h"
#include "engine/core/state_hash.h"
#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

struct BlastCase {
    const char* name;
    glm::vec3 blastAt;
    float radius;
    float upwards;
    bool moves;
    float expectX;  // sign of the push along x
    bool lifted;
};

class ExplosionForce : public ::testing::TestWithParam<BlastCase> {};

TEST_P(ExplosionForce, PushesAwayWithinItsRadius) {
    const BlastCase& c = GetParam();
    PhysicsScene s;
    auto& car = s.Box("Car", {0, 10, 0}, 1000.0f);
    auto& body = *car.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    s.Run(1);
    body.AddExplosionForce(5.0e4f, c.blastAt, c.radius, c.upwards, ForceMode::Impulse);
    s.Run(2);
    const glm::vec3 v = body.velocity();
    if (!c.moves) {
        EXPECT_LT(glm::length(v), 1e-4f);
        return;
    }
    EXPECT_GT(v.x * c.expectX, 1.0f);
    if (c.lifted)
        EXPECT_GT(v.y, 1.0f);
    else
        EXPECT_NEAR(v.y, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ExplosionForce,
    ::testing::Values(BlastCase{"fromTheLeft", {-3, 10, 0}, 10, 0, true, 1, false},
                      BlastCase{"fromTheRight", {3, 10, 0}, 10, 0, true, -1, false},
                      BlastCase{"outOfReach", {-30, 10, 0}, 10, 0, false, 0, false},
                      BlastCase{"noRadiusReachesFar", {-30, 10, 0}, 0, 0, true, 1, false},
                      BlastCase{"upwardsModifierLifts", {-3, 10, 0}, 10, 2, true, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBodies, ForceModesScaleWithMassOrNot) {
    PhysicsScene s;
    auto& heavy = s.Box("Heavy", {0, 10, 0}, 100.0f);
    auto& light = s.Box("Light", {5, 10, 0}, 1.0f);
    for (auto* go : {&heavy, &light}) go->GetComponent<RigidBody>()->SetUseGravity(false);
    s.Run(1);
    heavy.GetComponent<RigidBody>()->AddForce({100, 0, 0}, ForceMode::Impulse);
    light.GetComponent<RigidBody>()->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    s.Run(2);
    EXPECT_NEAR(heavy.GetComponent<RigidBody>()->velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(light.GetComponent<RigidBody>()->velocity().x, 1.0f, 1e-3f);
}

TEST(PhysicsBodies, DragSlowsLikeTheGameExpects) {
    PhysicsScene s;
    auto& puck = s.Box("Puck", {0, 10, 0}, 1.0f);
    auto& body = *puck.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetDrag(1.0f);
    body.SetVelocity({10, 0, 0});
    s.world.Frame(1.0);  // clamped to a third of a second: ~27 steps
    const int steps = static_cast<int>(s.physics->StepCount());
    // v /= 1 + drag·dt each step.
    EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(1.0f / (1.0f + 1.0f / 80.0f), steps), 0.02f);
}

TEST(PhysicsBodies, InterpolatedBodiesRenderBetweenSteps) {
    PhysicsScene s;
    auto& puck = s.Box("Puck", {0, 10, 0}, 1.0f);
    auto& body = *puck.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetInterpolation(Interpolation::Interpolate);
    body.SetVelocity({8, 0, 0});
    s.Run(10);
    // Frames of 1/60 s over 1/80 s steps: the drawn x trails the simulated one by less than a step.
    const float drawn = puck.transform().position().x;
    const float simulated = 8.0f * static_cast<float>(s.physics->StepCount()) / 80.0f;
    EXPECT_LE(drawn, simulated + 1e-4f);
    EXPECT_GE(drawn, simulated - 8.0f / 80.0f - 1e-4f);
    // Drawing never feeds back into the simulation.
    s.Run(10);
    EXPECT_NEAR(body.velocity().x, 8.0f, 1e-4f);
}

// Moves its object to `to` in the Update of one frame, as the map's wrap-around teleport does.
class TeleportOnce : public Component {
public:
    glm::vec3 to{0.0f};
    bool armed = false;
    void Update() override {
        if (!armed) return;
        armed = false;
        transform().SetPosition(to);
    }
};

TEST(PhysicsBodies, AnInterpolatedBodyKeepsATeleportMadeBetweenSteps) {
    for (const double frame : {1.0 / 60.0, 1.0 / 400.0}) {  // the second frame length takes no step
        SCOPED_TRACE(frame);
        PhysicsScene s;
        auto& puck = s.Box("Puck", {0, 10, 0}, 1.0f);
        auto& body = *puck.GetComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetInterpolation(Interpolation::Interpolate);
        body.SetVelocity({8, 0, 0});
        auto& teleport = puck.AddComponent<TeleportOnce>();
        s.Run(10);
        teleport.to = {500, 10, 0};
        teleport.armed = true;
        s.world.Frame(frame);
        s.world.Frame(frame);
        EXPECT_NEAR(puck.transform().position().x, 500.0f, 0.5f);
        s.Run(30);  // and it carries on from there at its own speed
        EXPECT_NEAR(puck.transform().position().x, 500.0f + 8.0f * 0.5f, 0.5f);
        EXPECT_NEAR(body.velocity().x, 8.0f, 1e-3f);
    }
}

// Moves a kinematic body at a steady speed in each physics step from its own record of where it is, as
// traffic cars are moved.
class StepMover : public Component {
public:
    void FixedUpdate() override {
        x_ += 8.0f * time().fixedDeltaTime;
        transform().SetPosition({x_, 1.0f, 0.0f});
    }

private:
    float x_ = 0.0f;
};

// Where its object stands when cameras look at it (LateUpdate), frame by frame.
class SeenAt : public Component {
public:
    std::vector<float> x;
    void LateUpdate() override { x.push_back(transform().position().x); }
};

TEST(PhysicsBodies, InterpolatedBodiesAreSeenSmoothlyBetweenStepsAndSimulatedAsBefore) {
    for (const bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic, moved each step" : "dynamic");
        PhysicsScene s;
        auto& car = s.Box("Car", {0, 1, 0}, 1.0f);
        auto& body = *car.GetComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetIsKinematic(kinematic);
        body.SetInterpolation(Interpolation::Interpolate);
        if (kinematic)
            car.AddComponent<StepMover>();
        else
            body.SetVelocity({8, 0, 0});
        auto& seen = car.AddComponent<SeenAt>();
        s.Run(5);
        // 60 frames a second over 80 steps: without interpolation the car moves one step in some frames
        // and two in others; seen between its steps it moves the same 8/60 m every frame.
        seen.x.clear();
        s.Run(24);
        for (std::size_t i = 1; i < seen.x.size(); ++i)
            EXPECT_NEAR(seen.x[i] - seen.x[i - 1], 8.0f / 60.0f, 0.01f) << "frame " << i;
        // Between frames the transform holds the simulated pose, so game logic never runs on a drawn one.
        EXPECT_NEAR(car.transform().position().x, 8.0f * static_cast<float>(s.physics->StepCount()) / 80.0f,
                    0.01f);
    }
}

TEST(PhysicsBodies, TeleportingADynamicBodyMovesItAndSleepingOnesWake) {
    PhysicsScene s;
    s.Ground();
    auto& crate = s.Box("Crate", {0, 0.5f, 0});
    s.RunSeconds(3.0f);
    EXPECT_TRUE(crate.GetComponent<RigidBody>()->IsSleeping());
    crate.transform().SetPosition({10, 5, 0});
    s.RunSeconds(0.2f);
    EXPECT_NEAR(crate.transform().position().x, 10.0f, 1e-3f);
    EXPECT_LT(crate.transform().position().y, 5.0f);  // falling again
}

TEST(PhysicsBodies, ObjectsMadeBeforeThePhysicsWorldStillSimulate) {
    World world;
    auto& crate = world.CreateObject("Crate");
    crate.transform().SetPosition({0, 5, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<RigidBody>();
    auto physics = CreatePhysicsWorld(world);
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
    EXPECT_LT(crate.transform().position().y, 4.5f);
    world.Clear();
}

TEST(PhysicsBodies, ABodyWithoutAPhysicsWorldJustHoldsItsValues) {
    World world;
    auto& crate = world.CreateObject("Crate");
    auto& body = crate.AddComponent<RigidBody>();
    body.SetMass(-5.0f);
    EXPECT_GT(body.mass(), 0.0f);
    body.SetVelocity({1, 2, 3});
    body.SetVelocity({NAN, 0, 0});
    EXPECT_EQ(body.velocity(), glm::vec3(1, 2, 3));
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(crate.transform().position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace hv::test
