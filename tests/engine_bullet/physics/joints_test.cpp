/*
 * Holds boxes with joints and checks when a joint breaks, how far limits, projection and springs
 * let a body stray, and that a joint outlives changes to its body. Several tests leave the
 * connected body unset, which ties the box to the world at the pose where the joint was made, and
 * let a Puller load it on each fixed step. A break shows up in two places: an entry in the
 * recorder's breakForces and the joint component missing from its object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/joint.h"
#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

// A 10 kg weight hung from the world by a joint, then pulled sideways or twisted every step.
class Puller : public Component {
public:
    // Public so that a test can set or reverse the load between runs; both start at zero, which
    // adds no load.
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    void FixedUpdate() override {
        // The load is added again on every fixed step to keep it steady. Needs a RigidBody on the
        // same object.
        auto* body = gameObject().GetComponent<RigidBody>();
        body->AddForce(force);
        body->AddTorque(torque);
    }
};

// One pair of limits, one steady load and the expected outcome. A limit of kUnbreakable is not
// finite, which the test uses to tell whether there is a force to compare with.
struct BreakCase {
    const char* name;
    float breakForce;
    float breakTorque;
    glm::vec3 pull;
    glm::vec3 twist;
    bool breaks;
};

class JointBreaking : public ::testing::TestWithParam<BreakCase> {};

// Runs in two phases: first the weight hangs under gravity alone, then the pull or twist is added.
// A break in the first phase fails the test before the load can hide it.
TEST_P(JointBreaking, BreaksOnlyPastItsLimitAndSaysSoOnce) {
    const BreakCase& c = GetParam();
    PhysicsScene s;
    auto& weight = s.Box("Weight", {0, 5, 0}, 10.0f);
    auto& joint = weight.AddComponent<ConfigurableJoint>();
    // With all linear and angular axes locked the joint acts as a weld, so movement beyond solver
    // slack means that it broke.
    joint.SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.SetAngularMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.SetBreakForce(c.breakForce);
    joint.SetBreakTorque(c.breakTorque);
    auto& log = weight.AddComponent<ContactRecorder>();
    s.RunSeconds(0.3f);  // hangs still: gravity alone (98 N) breaks nothing here
    ASSERT_TRUE(log.breakForces.empty());
    EXPECT_NEAR(weight.transform().position().y, 5.0f, 0.01f);

    auto& puller = weight.AddComponent<Puller>();
    puller.force = c.pull;
    puller.torque = c.twist;
    s.RunSeconds(2.0f);

    if (!c.breaks) {
        EXPECT_TRUE(log.breakForces.empty());
        EXPECT_NE(weight.GetComponent<ConfigurableJoint>(), nullptr);
        EXPECT_NEAR(glm::length(weight.transform().position() - glm::vec3(0, 5, 0)), 0.0f, 0.1f);
        return;
    }
    ASSERT_EQ(log.breakForces.size(), 1u);
    // A joint broken by twist alone has an infinite force limit, and no reported force could reach
    // that.
    if (std::isfinite(c.breakForce)) {
        EXPECT_GE(log.breakForces[0], c.breakForce);
    }
    // Looked up afresh because the reference `joint` no longer names a live component once the
    // joint has broken.
    EXPECT_EQ(weight.GetComponent<ConfigurableJoint>(), nullptr);  // a broken joint is removed
    // In the twist case no force pulls sideways, so it is the fall after the break that covers
    // this distance.
    EXPECT_GT(glm::length(weight.transform().position() - glm::vec3(0, 5, 0)), 0.5f);
}

// The holding pull stays below its limit even with the weight added: √(500² + 98²) ≈ 510 N against
// 1000 N. The lambda makes each name part of the test's name, so names must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, JointBreaking,
    ::testing::Values(
        BreakCase{"hardPullSnapsWeakJoint", 1000.0f, kUnbreakable, {50000, 0, 0}, {0, 0, 0}, true},
        BreakCase{"pullBelowLimitHolds", 1000.0f, kUnbreakable, {500, 0, 0}, {0, 0, 0}, false},
        BreakCase{"infiniteNeverBreaks", kUnbreakable, kUnbreakable, {5.0e6f, 0, 0}, {0, 0, 0}, false},
        BreakCase{"twistSnapsWeakTorqueLimit", kUnbreakable, 200.0f, {0, 0, 0}, {0, 5000, 0}, true},
        // Bullet compares its angular rows with the force threshold too; a twist alone must not count.
        BreakCase{"twistIsNotAForce", 1000.0f, kUnbreakable, {0, 0, 0}, {0, 5000, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsJoints, RaisingTheLimitAtRuntimeKeepsTheJoint) {
    PhysicsScene s;
    auto& weight = s.Box("Weight", {0, 5, 0}, 10.0f);
    auto& joint = weight.AddComponent<FixedJoint>();
    joint.SetBreakForce(50.0f);  // below gravity: would break at once
    // Raised before any step has run, so the low limit must leave no trace.
    joint.SetBreakForce(kUnbreakable);
    auto& log = weight.AddComponent<ContactRecorder>();
    s.RunSeconds(0.5f);
    EXPECT_TRUE(log.breakForces.empty());
    // The 98 N weight already exceeds this, so lowering the limit on a loaded joint must break it
    // without any extra pull.
    joint.SetBreakForce(50.0f);
    s.RunSeconds(0.2f);
    EXPECT_EQ(log.breakForces.size(), 1u);
}

TEST(PhysicsJoints, LimitedAngleStopsTheSwing) {
    PhysicsScene s;
    auto& gate = s.Box("Gate", {0, 5, 0}, 10.0f);
    auto& joint = gate.AddComponent<ConfigurableJoint>();
    // This axis becomes the joint's X, so the first angular setting and the angular X limits below
    // apply to turning about up.
    joint.SetAxis({0, 1, 0});  // swing about up, like a hitch
    joint.SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.SetAngularMotion(JointMotion::Limited, JointMotion::Locked, JointMotion::Locked);
    joint.SetLowAngularXLimit({-30.0f});
    joint.SetHighAngularXLimit({30.0f});
    auto& puller = gate.AddComponent<Puller>();
    puller.torque = {0, 200, 0};
    s.RunSeconds(2.0f);
    // For a turn about up alone, the quaternion's y is sin(yaw/2): at 30° it is 0.259, whose
    // arcsine is 15°, doubled to 30°. The formula holds because the other two angular axes are
    // locked.
    const float yaw = glm::degrees(2.0f * std::asin(std::abs(gate.transform().rotation().y)));
    EXPECT_NEAR(yaw, 30.0f, 3.0f);
}

TEST(PhysicsJoints, ChangingABodysMassKeepsTheJointsReference) {
    PhysicsScene s;
    auto& gate = s.Box("Gate", {0, 5, 0}, 10.0f);
    auto& joint = gate.AddComponent<ConfigurableJoint>();
    joint.SetAxis({0, 1, 0});
    joint.SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.SetAngularMotion(JointMotion::Limited, JointMotion::Locked, JointMotion::Locked);
    joint.SetLowAngularXLimit({-30.0f});
    joint.SetHighAngularXLimit({30.0f});
    auto& puller = gate.AddComponent<Puller>();
    puller.torque = {0, 200, 0};
    s.RunSeconds(1.0f);  // resting against the limit
    auto& body = *gate.GetComponent<RigidBody>();
    body.SetMass(20.0f);
    // A Bullet body has its origin at the centre of mass, so this shifts the frame its joints are
    // expressed in. The anchor and the zero angle must be carried over; a zero taken afresh here
    // would let the gate turn to 60°.
    body.SetCenterOfMass({0.2f, 0, 0});
    s.RunSeconds(1.0f);
    // Still 30° from where the joint was made, not 30° more from where the body happened to be.
    const float yaw = glm::degrees(2.0f * std::asin(std::abs(gate.transform().rotation().y)));
    EXPECT_NEAR(yaw, 30.0f, 3.0f);

    // Takes the gate out of the simulation and brings it back, after which the joint has to hold
    // again. Unheld, the gate would fall about 11 m in the 1.5 s below.
    gate.SetActive(false);
    s.RunSeconds(0.2f);
    gate.SetActive(true);
    puller.torque = {0, -200, 0};
    s.RunSeconds(1.5f);
    EXPECT_NE(gate.GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_NEAR(gate.transform().position().y, 5.0f, 0.05f);  // still held after the body came back
}

TEST(PhysicsJoints, ProjectionPullsAFarOffBodyBackAtOnce) {
    for (bool projected : {false, true}) {
        SCOPED_TRACE(projected ? "projected" : "plain");
        PhysicsScene s;
        auto& post = s.Box("Post", {0, 5, 0});
        post.GetComponent<RigidBody>()->SetIsKinematic(true);
        auto& bob = s.Box("Bob", {0, 5, -2}, 50.0f);
        auto& joint = post.AddComponent<ConfigurableJoint>();
        joint.SetConnectedBody(bob.GetComponent<RigidBody>());
        // In the post's local space, this is exactly where the bob starts, so the joint begins
        // with no error.
        joint.SetAnchor({0, 0, -2});
        joint.SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
        joint.SetProjectionMode(projected ? JointProjection::PositionAndRotation : JointProjection::None);
        // Lets the joint settle into the simulation before the bob is moved away from it.
        s.Run(2);
        bob.transform().SetPosition({0, 5, -6});  // yanked 4 m off its anchor
        // Exactly one step by hand: given more time, a plain joint would also pull the bob in, and
        // the two modes would look alike.
        s.physics->FixedStep(s.world, 1.0f / 80.0f);
        const float gap = glm::length(bob.transform().position() - glm::vec3(0, 5, -2));
        if (projected)
            EXPECT_LE(gap, joint.projectionDistance() + 1e-3f);
        else
            EXPECT_GT(gap, joint.projectionDistance());
    }
}

TEST(PhysicsJoints, SpringPullsBack) {
    PhysicsScene s;
    auto& anchor = s.Box("Anchor", {0, 5, 0});
    anchor.GetComponent<RigidBody>()->SetIsKinematic(true);
    auto& bob = s.Box("Bob", {0, 5, 0}, 1.0f);
    auto& spring = bob.AddComponent<SpringJoint>();
    spring.SetConnectedBody(anchor.GetComponent<RigidBody>());
    spring.SetSpring(400.0f);
    // Half of the critical damping 2·√(400·1) = 40, so the swing dies out well within the 3 s run.
    spring.SetDamper(20.0f);
    // Both boxes start at the same place; if they collided, they would push each other apart and
    // the spring could not settle.
    spring.SetEnableCollision(false);
    s.RunSeconds(3.0f);
    // Hangs where the spring carries its weight: 9.81 / 400 m below the anchor, give or take.
    EXPECT_NEAR(bob.transform().position().y, 5.0f - 9.81f / 400.0f, 0.05f);
}

}  // namespace
}  // namespace hv::test
