/*
 * Casts rays and overlap shapes into small scenes and checks which colliders they find, under
 * which layer masks and trigger settings, and at what point and distance. Each scene is stepped
 * after it is built or changed and before it is queried, so these tests cover the state after a
 * step. Colliders are identified by the name of their own object, which for a compound body is the
 * child and not the object that carries the RigidBody.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

constexpr int kCar = 8, kRoad = 9, kSensor = 11;

struct RayCase {
    const char* name;
    LayerMask mask;
    TriggerQuery triggers;
    // Name of the object whose collider should be the nearest accepted hit.
    const char* expectHit;  // nullptr: nothing
};

class RayMasks : public ::testing::TestWithParam<RayCase> {};

// The ray passes the sensor around y = 5, the car's top at 2 and the road at 0, in that order.
// Mask and trigger setting decide which of them it may stop at.
TEST_P(RayMasks, StraightDownThroughSensorCarAndRoad) {
    PhysicsScene s;
    s.Ground(kRoad);
    s.Box("Car", {0, 1, 0}, 1.0f, kCar, {2, 2, 2});  // top at 2
    auto& sensor = s.world.CreateObject("Sensor");
    sensor.SetLayer(kSensor);
    sensor.transform().SetPosition({0, 5, 0});
    sensor.AddComponent<BoxCollider>().SetIsTrigger(true);
    s.Run(1);
    const RayCase& c = GetParam();
    // The direction is deliberately not of unit length. Distance must still come back in metres: 8
    // for the car's top, not a third of that.
    auto hit = s.physics->Raycast({0, 10, 0}, {0, -3, 0}, 50.0f, c.mask, c.triggers);
    if (c.expectHit == nullptr) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), c.expectHit);
    EXPECT_GT(hit->normal.y, 0.99f);
    EXPECT_NEAR(hit->distance, 10.0f - hit->point.y, 1e-3f);
    // Exact surfaces, even on a 2 km slab: the road's top is y = 0, the car's is y = 2.
    const float surface = hit->collider->gameObject().name() == "Ground" ? 0.0f : 2.0f;
    // `surface` only knows the road and the car, so the sensor's height is left out.
    if (std::string(c.expectHit) != "Sensor") {
        EXPECT_NEAR(hit->point.y, surface, 1e-3f);
    }
}

// The first and last cases share a mask and differ only in the trigger setting, which moves the
// nearest hit from the car up to the sensor. A mask of 0 accepts no layer at all.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayMasks,
    ::testing::Values(RayCase{"all", kAllLayers, TriggerQuery::Ignore, "Car"},
                      RayCase{"roadOnly", LayerBit(kRoad), TriggerQuery::Ignore, "Ground"},
                      RayCase{"carOnly", LayerBit(kCar), TriggerQuery::Ignore, "Car"},
                      RayCase{"nothing", 0, TriggerQuery::Ignore, nullptr},
                      RayCase{"sensorIgnoredByDefault", LayerBit(kSensor), TriggerQuery::Ignore, nullptr},
                      RayCase{"sensorWhenAsked", kAllLayers, TriggerQuery::Collide, "Sensor"}),
    [](const auto& info) { return std::string(info.param.name); });

// A wheel's ray is short: from the hub down past the tyre. Over a map-sized ground box Bullet's own
// cast can miss it outright, and the wheel then hangs in the air.
TEST(PhysicsQueries, ShortRaysFindAHugeGroundBox) {
    // The slab reaches 3600 m from its centre, so the third start point lies close to a corner. A
    // 0.85 m ray from 0.55 ends 0.3 m below the top, while the 0.5 m one further down ends 5 cm
    // above it.
    PhysicsScene s;
    s.Ground(0, 7200.0f);
    s.Run(1);
    for (const glm::vec3 from : {glm::vec3(890.5f, 0.55f, 194.6f), glm::vec3(0.0f, 0.55f, 0.0f),
                                 glm::vec3(-3500.0f, 0.2f, 3500.0f)}) {
        const auto hit = s.physics->Raycast(from, {0, -1, 0}, 0.85f);
        ASSERT_TRUE(hit.has_value()) << from.x << "," << from.z;
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    }
    // Still nothing past the end of the ray, or from inside the box.
    EXPECT_FALSE(s.physics->Raycast({10.0f, 0.55f, 10.0f}, {0, -1, 0}, 0.5f).has_value());
    EXPECT_FALSE(s.physics->Raycast({10.0f, -0.3f, 10.0f}, {0, -1, 0}, 0.1f).has_value());
}

TEST(PhysicsQueries, RayChecksTheLayerOfEachChildCollider) {
    PhysicsScene s;
    auto& truck = s.world.CreateObject("Truck");
    truck.SetLayer(kCar);
    truck.transform().SetPosition({0, 1, 0});
    auto& body = truck.AddComponent<RigidBody>();
    // Kinematic, so the truck stays in place with no ground under it.
    body.SetIsKinematic(true);
    auto& roof = s.world.CreateObject("Roof", &truck.transform());
    roof.SetLayer(kSensor);
    // Puts the roof at y = 2, above the chassis at 1. A downward ray meets the roof first and has
    // to pass through it when the mask allows only kCar, although both belong to one body.
    roof.transform().SetLocalPosition({0, 1, 0});
    roof.AddComponent<BoxCollider>();
    auto& chassis = s.world.CreateObject("Chassis", &truck.transform());
    chassis.SetLayer(kCar);
    chassis.AddComponent<BoxCollider>();
    s.Run(1);
    auto carHit = s.physics->Raycast({0, 10, 0}, {0, -1, 0}, 50.0f, LayerBit(kCar));
    ASSERT_TRUE(carHit);
    EXPECT_EQ(carHit->collider->gameObject().name(), "Chassis");
    // The hit names the child's collider but the parent's body.
    EXPECT_EQ(carHit->rigidbody, &body);
    auto roofHit = s.physics->Raycast({0, 10, 0}, {0, -1, 0}, 50.0f, LayerBit(kSensor));
    ASSERT_TRUE(roofHit);
    EXPECT_EQ(roofHit->collider->gameObject().name(), "Roof");
}

TEST(PhysicsQueries, RaycastAllIsNearestFirstAndBadRaysHitNothing) {
    PhysicsScene s;
    s.Ground(kRoad);
    s.Box("Car", {0, 1, 0}, 1.0f, kCar, {2, 2, 2});
    s.Run(1);
    auto hits = s.physics->RaycastAll({0, 10, 0}, {0, -1, 0}, 50.0f);
    // The car's top is 8 m away and the road 10 m, so the order below is by distance.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Car");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Ground");
    // Zero direction, zero length and a NaN origin must all come back as a plain miss.
    EXPECT_FALSE(s.physics->Raycast({0, 10, 0}, {0, 0, 0}, 50.0f));
    EXPECT_FALSE(s.physics->Raycast({0, 10, 0}, {0, -1, 0}, 0.0f));
    EXPECT_FALSE(s.physics->Raycast({0, 10, 0}, {0, -1, 0}, 5.0f));  // stops short of the car
    EXPECT_FALSE(s.physics->Raycast({NAN, 10, 0}, {0, -1, 0}, 50.0f));
}

TEST(PhysicsQueries, OverlapsHonourMasks) {
    PhysicsScene s;
    s.Ground(kRoad);
    s.Box("Near", {0, 0.5f, 0}, 1.0f, kCar);
    s.Box("Far", {10, 0.5f, 0}, 1.0f, kCar);
    s.Run(1);
    auto cars = s.physics->OverlapSphere({0, 0.5f, 0}, 1.5f, LayerBit(kCar));
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->gameObject().name(), "Near");
    auto everything = s.physics->OverlapSphere({0, 0.5f, 0}, 1.5f);
    EXPECT_EQ(everything.size(), 2u);  // the ground too
    // The size is given as half extents: 6 around x = 5 spans -1 to 11 and takes in both cars.
    // Read as full extents it would span 2 to 8 and touch neither.
    auto box = s.physics->OverlapBox({5, 0.5f, 0}, {6, 0.4f, 0.4f}, glm::quat(1, 0, 0, 0), LayerBit(kCar));
    EXPECT_EQ(box.size(), 2u);
    EXPECT_TRUE(s.physics->OverlapSphere({0, 0.5f, 0}, -1.0f).empty());
}

TEST(PhysicsQueries, KinematicBodiesFollowTheirSceneObject) {
    PhysicsScene s;
    auto& lift = s.Box("Lift", {0, 0, 0});
    lift.GetComponent<RigidBody>()->SetIsKinematic(true);
    s.Run(1);
    // Moved through its transform, not by velocity; the physics body must follow by the next step.
    // The scene has no ground, so the first ray below can only hit a box left at the old place.
    lift.transform().SetPosition({20, 0, 0});
    s.Run(1);
    EXPECT_FALSE(s.physics->Raycast({0, 10, 0}, {0, -1, 0}, 50.0f));
    EXPECT_TRUE(s.physics->Raycast({20, 10, 0}, {0, -1, 0}, 50.0f));
}

TEST(PhysicsQueries, TerrainCollidersCarryBodies) {
    PhysicsScene s;
    auto& hill = s.world.CreateObject("Hill");
    auto grid = std::make_shared<HeightGrid>();
    // 11 by 11 points, 2 m apart, stored row by row. Each height equals its column number, so the
    // slope gains 1 m for every 2 m along x, and x = 10 falls on column 5 at height 5.
    grid->columns = grid->rows = 11;
    grid->cellSize = 2.0f;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) grid->heights.push_back(static_cast<float>(c));  // slope up along +x
    hill.AddComponent<HeightFieldCollider>().SetGrid(grid);

    auto& road = s.world.CreateObject("Road");
    road.transform().SetPosition({100, 0, 0});
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Two triangles forming a 20 m square, both wound so that their normals point up.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    road.AddComponent<MeshCollider>().SetMesh(mesh);

    auto& broken = s.world.CreateObject("Broken");
    auto bad = std::make_shared<TriangleMesh>();
    bad->vertices = {{0, 0, 0}};
    // Indices 1 and 2 refer to vertices that don't exist. The mesh has to be turned away without
    // disturbing the hill and the road in the same scene.
    bad->indices = {0, 1, 2};
    broken.AddComponent<MeshCollider>().SetMesh(bad);  // logged and ignored
    s.Run(1);

    auto onSlope = s.physics->Raycast({10, 50, 10}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(onSlope);
    EXPECT_NEAR(onSlope->point.y, 5.0f, 0.05f);  // column 5 of the grid
    auto onRoad = s.physics->Raycast({100, 50, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(onRoad);
    EXPECT_NEAR(onRoad->point.y, 0.0f, 1e-3f);

    // Bodies must rest on the mesh as well as rays hit it: the crate drops 1.5 m in about 0.55 s
    // and then has time to settle.
    auto& crate = s.Box("Crate", {100, 2, 0});
    s.RunSeconds(1.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace hv::test

namespace hv::test {
namespace {

TEST(PhysicsQueries, MovingPartsCarryTheirCollidersAndTriggersCanBeToggled) {
    PhysicsScene s;
    auto& trailer = s.world.CreateObject("Trailer");
    auto& body = trailer.AddComponent<RigidBody>();
    body.SetIsKinematic(true);
    trailer.AddComponent<BoxCollider>();
    auto& loader = s.world.CreateObject("Loader", &trailer.transform());
    loader.transform().SetLocalPosition({0, 0, 5});
    auto& arm = loader.AddComponent<BoxCollider>();
    s.Run(1);
    ASSERT_TRUE(s.physics->Raycast({0, 10, 5}, {0, -1, 0}, 50.0f));

    // Only the child's local pose changes while the body stays where it is, so the collider has to
    // be moved within its body's shape.
    loader.transform().SetLocalPosition({0, 0, -5});  // the arm swings behind
    s.Run(1);
    EXPECT_FALSE(s.physics->Raycast({0, 10, 5}, {0, -1, 0}, 50.0f));
    auto hit = s.physics->Raycast({0, 10, -5}, {0, -1, 0}, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &arm);

    // The same collider goes from solid to trigger and back. As a trigger it is invisible to a
    // default ray but found when triggers are asked for, which shows that it is still in place.
    arm.SetIsTrigger(true);
    s.Run(1);
    EXPECT_FALSE(s.physics->Raycast({0, 10, -5}, {0, -1, 0}, 50.0f));
    EXPECT_TRUE(s.physics->Raycast({0, 10, -5}, {0, -1, 0}, 50.0f, kAllLayers, TriggerQuery::Collide));
    arm.SetIsTrigger(false);
    s.Run(1);
    EXPECT_TRUE(s.physics->Raycast({0, 10, -5}, {0, -1, 0}, 50.0f));
}

}  // namespace
}  // namespace hv::test
