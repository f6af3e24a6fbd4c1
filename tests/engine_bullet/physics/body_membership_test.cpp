// Which body a collider moves with is worked out again only for colliders whose situation changed: a
// body added above existing colliders, a body switched off or back on, a nested body under another.
#include <gtest/gtest.h>

#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

// What a ray straight down at x = 0 finds first, and the body it reports.
RigidBody* BodyUnderRay(PhysicsScene& s) {
    auto hit = s.physics->Raycast({0, 50, 0}, {0, -1, 0}, 100.0f);
    return hit ? hit->rigidbody : nullptr;
}

TEST(BodyMembership, CollidersFollowTheNearestBodyAsBodiesComeAndGo) {
    PhysicsScene s;
    s.Ground();
    auto& truck = s.world.CreateObject("Truck");
    truck.transform().SetPosition({0, 5, 0});
    auto& crane = s.world.CreateObject("Crane", &truck.transform());
    auto& hook = s.world.CreateObject("Hook", &crane.transform());
    hook.AddComponent<BoxCollider>();
    s.Run(2);
    EXPECT_EQ(BodyUnderRay(s), nullptr);  // static so far: nothing to move it
    EXPECT_NEAR(hook.transform().position().y, 5.0f, 1e-4f);

    // A body added later, two objects up, takes the collider along.
    auto& truckBody = truck.AddComponent<RigidBody>();
    truckBody.SetMass(10.0f);
    s.Run(2);
    EXPECT_EQ(BodyUnderRay(s), &truckBody);

    // A nearer body takes it over; switched off, it goes back to the one above.
    auto& craneBody = crane.AddComponent<RigidBody>();
    craneBody.SetMass(1.0f);
    s.Run(1);
    EXPECT_EQ(BodyUnderRay(s), &craneBody);
    craneBody.SetEnabled(false);
    s.Run(1);
    EXPECT_EQ(BodyUnderRay(s), &truckBody);

    // No body left: it stands where it is while nothing carries it.
    truckBody.SetEnabled(false);
    s.Run(1);
    EXPECT_EQ(BodyUnderRay(s), nullptr);
    const float y = hook.transform().position().y;
    s.RunSeconds(0.5f);
    EXPECT_NEAR(hook.transform().position().y, y, 1e-4f);

    truckBody.SetEnabled(true);
    s.RunSeconds(2.0f);
    EXPECT_EQ(BodyUnderRay(s), &truckBody);
    EXPECT_NEAR(hook.transform().position().y, 0.5f, 0.05f);  // fell with the truck onto the ground
}

}  // namespace
}  // namespace hv::test
