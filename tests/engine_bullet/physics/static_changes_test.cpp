// Grouped static colliders are not polled each step: a change to one (moved, re-layered, resized,
// scaled, removed) must still be what the very next query sees, with no step in between.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

// kOther is the layer that the re-layered cases move a building to, so that the old and the new
// layer can be searched separately.
constexpr int kBuilding = 9, kOther = 10, kCrate = 8;

// A 4 m static cube standing on y = 0, small enough to share a Bullet object with its neighbours.
GameObject& Building(PhysicsScene& s, const std::string& name, const glm::vec3& at) {
    // Has no RigidBody, which makes it static. The box is centred 2 m above the object's origin,
    // so the origin sits at the base and scaling grows the building upwards from y = 0.
    GameObject& go = s.world.CreateObject(name);
    go.SetLayer(kBuilding);
    go.transform().SetPosition(at);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize({4, 4, 4});
    box.SetCenter({0, 2, 0});
    return go;
}

// Height of the first thing straight down at (x, z) on `layer`, or -1.
float TopAt(PhysicsScene& s, float x, float z, int layer = kBuilding) {
    // Casts from y = 30 down to -30, so anything measured must be lower than 30 m. The buildings
    // stand on y = 0, which keeps -1 from being mistaken for a real top.
    auto hit = s.physics->Raycast({x, 30, z}, {0, -1, 0}, 60.0f, LayerBit(layer));
    return hit ? hit->point.y : -1.0f;
}

// One way of changing building A, with the place, layer and height that a ray should report
// afterwards. `apply` also receives the scene, for changes that need to create or destroy objects
// or run a step.
struct Change {
    const char* name;
    std::function<void(PhysicsScene&, GameObject&)> apply;
    // Where the next ray looks and what it should find there.
    float x, z;
    int layer;
    float top;
};

class StaticChanges : public ::testing::TestWithParam<Change> {};

// Measures A, changes it, then measures again at the place the case names, with no step in between
// unless `apply` runs one itself. The neighbour is measured too, because updating an object that
// both share must not lose or shift the other's shape.
TEST_P(StaticChanges, NextRayCastSeesTheChangeWithoutAStep) {
    const Change& c = GetParam();
    PhysicsScene s;
    auto& a = Building(s, "A", {0, 0, 0});
    Building(s, "Neighbour", {8, 0, 0});
    s.Run(2);
    // Without this, the cases that expect -1 would also pass if the building had never been there.
    ASSERT_NEAR(TopAt(s, 0, 0), 4.0f, 1e-3f);
    c.apply(s, a);
    EXPECT_NEAR(TopAt(s, c.x, c.z, c.layer), c.top, 1e-3f) << c.name;
    EXPECT_NEAR(TopAt(s, 8, 0), 4.0f, 1e-3f) << c.name << ": the neighbour sharing its object";
    // And after a step it stays so.
    s.Run(1);
    // Guards against a change that is patched in for queries and then undone or applied twice by
    // the next step.
    EXPECT_NEAR(TopAt(s, c.x, c.z, c.layer), c.top, 1e-3f) << c.name;
}

// Moving and re-layering each come as two cases: one looks where the building was, the other where
// it should now be found. Either alone would miss a stale copy or a lost collider.
INSTANTIATE_TEST_SUITE_P(
    Physics, StaticChanges,
    ::testing::Values(Change{"movedAway",
                             [](PhysicsScene&, GameObject& a) {
                                 a.transform().SetPosition({0, 0, 30});
                             },
                             0, 0, kBuilding, -1.0f},
                      Change{"movedThere",
                             [](PhysicsScene&, GameObject& a) {
                                 a.transform().SetPosition({0, 0, 30});
                             },
                             0, 30, kBuilding, 4.0f},
                      Change{"relayeredGone", [](PhysicsScene&, GameObject& a) { a.SetLayer(kOther); }, 0, 0,
                             kBuilding, -1.0f},
                      Change{"relayeredFound", [](PhysicsScene&, GameObject& a) { a.SetLayer(kOther); }, 0, 0,
                             kOther, 4.0f},
                      Change{"resized",
                             [](PhysicsScene&, GameObject& a) {
                                 auto* box = a.GetComponent<BoxCollider>();
                                 box->SetSize({4, 10, 4});
                                 // Keeps the base at y = 0. With the old centre at 2, a 10 m box
                                 // would reach only up to 7.
                                 box->SetCenter({0, 5, 0});
                             },
                             0, 0, kBuilding, 10.0f},
                      Change{"scaled",
                             [](PhysicsScene&, GameObject& a) {
                                 // The centre offset scales along with the size: centre at 4, half
                                 // height 4, top at 8.
                                 a.transform().SetLocalScale({1, 2, 1});
                             },
                             0, 0, kBuilding, 8.0f},
                      Change{"parentMoved",
                             [](PhysicsScene& s, GameObject& a) {
                                 auto& block = s.world.CreateObject("Block");
                                 a.transform().SetParent(&block.transform());
                                 // Lets the new parent be taken in first, so that the move below
                                 // is the only change the ray has to notice. A's own local
                                 // position stays the same; only its parent moves.
                                 s.Run(1);
                                 block.transform().SetPosition({0, 0, -30});
                             },
                             0, -30, kBuilding, 4.0f},
                      Change{"removed",
                             [](PhysicsScene& s, GameObject& a) {
                                 s.world.Destroy(a);
                                 // This case runs its own step, so the ray shows the state once
                                 // the destroyed building has been through one.
                                 s.Run(1);
                             },
                             0, 0, kBuilding, -1.0f},
                      Change{"disabled",
                             [](PhysicsScene&, GameObject& a) {
                                 a.GetComponent<BoxCollider>()->SetEnabled(false);
                             },
                             0, 0, kBuilding, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StaticChanges, ACrateOnAMovedBuildingFallsAndOneOnItsNeighbourStaysAsleep) {
    PhysicsScene s;
    s.Ground();
    auto& a = Building(s, "A", {0, 0, 0});
    Building(s, "B", {8, 0, 0});
    auto& onA = s.Box("On A", {0, 4.5f, 0}, 5.0f, kCrate);
    auto& onB = s.Box("On B", {8, 4.5f, 0}, 5.0f, kCrate);
    // Long enough for both crates to fall asleep on the 4 m roofs, with their centres at 4.5.
    s.RunSeconds(3.0f);
    // Sleep is a precondition here: a crate still awake would fall by itself and prove nothing
    // about waking one whose support has gone.
    ASSERT_TRUE(onA.GetComponent<RigidBody>()->IsSleeping());
    ASSERT_TRUE(onB.GetComponent<RigidBody>()->IsSleeping());

    // Far enough that A is under neither crate. The crate that stood on it drops 4 m, which takes
    // about 0.9 s of the run below.
    a.transform().SetPosition({0, 0, 40});
    s.RunSeconds(1.5f);
    EXPECT_NEAR(onA.transform().position().y, 0.5f, 0.05f);  // down on the ground
    EXPECT_NEAR(onB.transform().position().y, 4.5f, 0.05f);
}

TEST(StaticChanges, ACrateOnAMovedStandaloneSlabFallsWithIt) {
    PhysicsScene s;
    auto& slab = s.Ground();  // too large to share an object
    auto& crate = s.Box("Crate", {0, 0.5f, 0}, 5.0f, kCrate);
    auto& log = crate.AddComponent<ContactRecorder>();
    s.RunSeconds(3.0f);
    // A sleeping body in Bullet is not moved by gravity, so the crate must be woken when the slab
    // leaves it.
    ASSERT_TRUE(crate.GetComponent<RigidBody>()->IsSleeping());

    // The slab's top lies 0.5 m above its origin, so the top goes from 0 to -3 and the crate comes
    // to rest with its centre at -2.5. The 3 m drop lasts about 0.8 s, enough to break the first
    // contact and make a second.
    slab.transform().SetPosition({0, -3.5f, 0});
    s.RunSeconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, -2.5f, 0.05f);
    EXPECT_EQ(log.enters.size(), 2u);  // landed, then landed again where the slab went
}

}  // namespace
}  // namespace hv::test
