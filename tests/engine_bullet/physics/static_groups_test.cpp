// Small static colliders (buildings, lamp posts) share Bullet objects behind the scenes; contacts and
// queries must still name the very collider that was touched, and changes to one must not disturb the
// others sharing its object.
#include <gtest/gtest.h>

#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

constexpr int kCrate = 8, kBuilding = 9, kOther = 10;

// A 4 m static cube standing on the plane y = 0, like a building.
GameObject& Building(PhysicsScene& s, const std::string& name, const glm::vec3& at, int layer = kBuilding) {
    GameObject& go = s.world.CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize({4, 4, 4});
    box.SetCenter({0, 2, 0});
    return go;
}

float RoofUnder(PhysicsScene& s, float x, float z, LayerMask mask = kAllLayers) {
    auto hit = s.physics->Raycast({x, 20, z}, {0, -1, 0}, 40.0f, mask);
    return hit ? hit->point.y : -1.0f;
}

TEST(StaticGroups, ContactsAndQueriesNameTheColliderTouched) {
    PhysicsScene s;
    s.Ground();
    // Either side of x = 0, so neighbours may share an object or not.
    GameObject* row[] = {&Building(s, "A", {-6, 0, 0}), &Building(s, "B", {0, 0, 0}),
                         &Building(s, "C", {6, 0, 0}), &Building(s, "D", {300, 0, 0})};
    auto& crate = s.Box("Crate", {6, 6, 0}, 5.0f, kCrate);
    auto& log = crate.AddComponent<ContactRecorder>();
    s.RunSeconds(1.5f);

    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.enters.front().other, row[2]);
    EXPECT_EQ(log.enters.front().otherCollider, row[2]->GetComponent<BoxCollider>());
    EXPECT_EQ(log.enters.front().otherLayer, kBuilding);
    EXPECT_NEAR(crate.transform().position().y, 4.5f, 0.05f);

    for (GameObject* b : row) {
        const glm::vec3 p = b->transform().position();
        auto hit = s.physics->Raycast({p.x - 1, 20, p.z}, {0, -1, 0}, 40.0f, LayerBit(kBuilding));
        ASSERT_TRUE(hit) << b->name();
        EXPECT_EQ(&hit->collider->gameObject(), b);
        EXPECT_EQ(hit->rigidbody, nullptr);
        EXPECT_NEAR(hit->point.y, 4.0f, 1e-3f) << b->name();
    }
    EXPECT_FALSE(s.physics->Raycast({-6, 20, 0}, {0, -1, 0}, 40.0f, LayerBit(kOther)));
    const auto near = s.physics->OverlapSphere({-3, 2, 0}, 1.5f, LayerBit(kBuilding));
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(&near[0]->gameObject(), row[0]);
    EXPECT_EQ(&near[1]->gameObject(), row[1]);
}

TEST(StaticGroups, RemovingOneLeavesItsNeighboursIntact) {
    PhysicsScene s;
    s.Ground();
    auto& a = Building(s, "A", {-6, 0, 0});
    Building(s, "B", {0, 0, 0});
    auto& c = Building(s, "C", {6, 0, 0});
    auto& onC = s.Box("On C", {6, 4.5f, 0}, 5.0f, kCrate);
    auto& logC = onC.AddComponent<ContactRecorder>();
    auto& onA = s.Box("On A", {-6, 4.5f, 0}, 5.0f, kCrate);
    auto& logA = onA.AddComponent<ContactRecorder>();
    s.RunSeconds(3.0f);
    ASSERT_TRUE(onC.GetComponent<RigidBody>()->IsSleeping());

    // Taking out the first shape renumbers the last one in its shared object.
    s.world.Destroy(a);
    s.RunSeconds(2.0f);
    EXPECT_LT(onA.transform().position().y, 1.0f);
    ASSERT_EQ(logA.enters.size(), 2u);  // A, then the ground
    EXPECT_EQ(logA.enters.back().other->name(), "Ground");
    EXPECT_TRUE(logC.exits.empty());
    EXPECT_EQ(logC.enters.size(), 1u);
    EXPECT_EQ(logC.enters.front().other, &c);
    EXPECT_NEAR(onC.transform().position().y, 4.5f, 0.05f);
    EXPECT_LT(RoofUnder(s, -7.5f, 1.5f), 0.01f);   // beside the fallen crate
    EXPECT_NEAR(RoofUnder(s, 6, 0), 5.0f, 0.05f);  // the crate's top
}

TEST(StaticGroups, MovedOrRelayeredShapesAreFoundWhereAndWhatTheyAreNow) {
    PhysicsScene s;
    auto& a = Building(s, "A", {0, 0, 0});
    auto& b = Building(s, "B", {10, 0, 0});
    s.Run(1);
    a.transform().SetPosition({0, 0, 20});
    b.SetLayer(kOther);
    s.Run(1);
    EXPECT_LT(RoofUnder(s, 0, 0), 0.0f);
    EXPECT_NEAR(RoofUnder(s, 0, 20), 4.0f, 1e-3f);
    EXPECT_LT(RoofUnder(s, 10, 0, LayerBit(kBuilding)), 0.0f);
    EXPECT_NEAR(RoofUnder(s, 10, 0, LayerBit(kOther)), 4.0f, 1e-3f);

    // A crate falls through once the matrix parts its layer from the buildings'.
    auto& crate = s.Box("Crate", {0, 6, 20}, 1.0f, kCrate);
    s.RunSeconds(1.0f);
    EXPECT_NEAR(crate.transform().position().y, 4.5f, 0.05f);
    s.physics->settings().collisionMatrix.SetCollides(kCrate, kBuilding, false);
    s.RunSeconds(1.0f);
    EXPECT_LT(crate.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace hv::test
