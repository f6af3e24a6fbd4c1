// Pairs whose bodies sleep are left alone by the contact bookkeeping: no stay reports while asleep, and
// no exit either, until something wakes them or takes their contact away.
#include <gtest/gtest.h>

#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

constexpr int kCrate = 8;

struct RestingCrate {
    PhysicsScene s;
    GameObject& ground = s.Ground();
    GameObject& crate = s.Box("Crate", {0, 0.5f, 0}, 20.0f, kCrate);
    ContactRecorder& log = crate.AddComponent<ContactRecorder>();
    RigidBody& body = *crate.GetComponent<RigidBody>();

    RestingCrate() {
        s.RunSeconds(3.0f);
        EXPECT_TRUE(body.IsSleeping());
    }
};

TEST(RestingContacts, ASleepingPairHearsNothingAndStaysInContact) {
    RestingCrate r;
    ASSERT_EQ(r.log.enters.size(), 1u);
    const int stays = r.log.stays;
    EXPECT_GT(stays, 10);  // while it settled
    r.s.RunSeconds(2.0f);
    EXPECT_EQ(r.log.stays, stays);
    EXPECT_TRUE(r.log.exits.empty());
    EXPECT_EQ(r.log.enters.size(), 1u);

    // Woken, it reports its contact again as the same pair: stays, not a second enter.
    r.body.WakeUp();
    r.s.Run(10);
    EXPECT_GT(r.log.stays, stays);
    EXPECT_EQ(r.log.enters.size(), 1u);
    EXPECT_TRUE(r.log.exits.empty());
}

TEST(RestingContacts, LiftingAWokenBodyOffEndsThePairOnce) {
    RestingCrate r;
    r.body.SetVelocity({0, 6, 0});
    r.s.RunSeconds(0.3f);
    EXPECT_EQ(r.log.exits.size(), 1u);
    r.s.RunSeconds(2.0f);  // falls back
    EXPECT_EQ(r.log.enters.size(), 2u);
    EXPECT_EQ(r.log.exits.size(), 1u);
}

TEST(RestingContacts, TeleportingASleepingBodyAwayEndsThePair) {
    RestingCrate r;
    r.crate.transform().SetPosition({0, 20, 0});
    r.s.Run(2);
    EXPECT_EQ(r.log.exits.size(), 1u);
}

TEST(RestingContacts, IgnoringASleepingPairEndsItAtTheNextStep) {
    PhysicsScene s;
    s.Ground();
    auto& bottom = s.Box("Bottom", {0, 0.5f, 0}, 20.0f, kCrate);
    auto& top = s.Box("Top", {0, 1.5f, 0}, 5.0f, kCrate);
    auto& log = top.AddComponent<ContactRecorder>();
    s.RunSeconds(3.0f);
    ASSERT_TRUE(top.GetComponent<RigidBody>()->IsSleeping());
    const std::size_t enters = log.enters.size();
    ASSERT_GE(enters, 1u);

    s.physics->IgnoreCollision(*bottom.GetComponent<RigidBody>(), *top.GetComponent<RigidBody>());
    s.Run(2);
    ASSERT_EQ(log.exits.size(), 1u);
    EXPECT_EQ(log.exits.front().other, &bottom);
}

TEST(RestingContacts, DestroyingTheGroundUnderASleepingBodyIsSafeAndItFalls) {
    RestingCrate r;
    r.s.world.Destroy(r.ground);
    r.s.RunSeconds(1.0f);
    EXPECT_LT(r.crate.transform().position().y, -1.0f);
    // The pair went with the ground's collider: no exit names a freed object.
    EXPECT_TRUE(r.log.exits.empty());
}

// Stay reports go only to components that take them; a component that has none must not stop
// one that does from hearing them.
class EntersOnly : public Component {
public:
    void OnCollisionEnter(const Collision&) override { ++enters; }
    int enters = 0;
};

TEST(RestingContacts, StaysReachListenersBesideComponentsWithoutTheHook) {
    PhysicsScene s;
    s.Ground();
    auto& box = s.Box("Crate", {0, 2, 0}, 5.0f, kCrate);
    auto& quiet = box.AddComponent<EntersOnly>();
    auto& log = box.AddComponent<ContactRecorder>();
    s.RunSeconds(1.5f);
    EXPECT_EQ(quiet.enters, 1);
    EXPECT_GT(log.stays, 10);
    // A listener added later hears the stays from then on.
    auto& late = box.AddComponent<ContactRecorder>();
    box.GetComponent<RigidBody>()->WakeUp();
    s.Run(5);
    EXPECT_GT(late.stays, 0);
}

}  // namespace
}  // namespace hv::test
