/*
 * Builds the shipped content into a World once and checks the result against the definitions it
 * was built from: map roots, spawn points, traffic lanes, surfaces, water and drop-off zones. The
 * tests on the shipped maps share that one build and only read it, so a test that moved or
 * activated something would change what the others see. The layer test uses a small table and a
 * collision matrix of its own.
 */
#include <gtest/gtest.h>

#include "app/world/world_builder.h"
#include "core/content/content_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "roads/lane_bezier_handler.h"

namespace hv {
namespace {

// The shipped content built headless once (no meshes): objects, transforms, colliders and lanes.
struct Built {
    // Declared before built, so it is destroyed after it: built holds plain pointers to objects
    // that live in this world.
    World world;
    content::LoadedContent content;
    BuiltWorld built;
    Built() {
        content::ContentIssues issues;
        content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
        built = BuildWorld(world, content, WorldBuildOptions{.meshes = false});
    }
};

Built& Shipped() {
    static Built b;
    return b;
}

TEST(WorldBuilder, OneInactiveRootPerMapWithItsSpawnPoint) {
    Built& b = Shipped();
    ASSERT_EQ(b.built.maps.size(), b.content.maps.size());
    for (std::size_t i = 0; i < b.built.maps.size(); ++i) {
        const BuiltMap& m = b.built.maps[i];
        SCOPED_TRACE(i);
        ASSERT_NE(m.root, nullptr);
        EXPECT_FALSE(m.root->activeSelf());
        ASSERT_NE(m.spawnPoint, nullptr);
        EXPECT_TRUE(m.spawnPoint->IsChildOf(m.root->transform()));
        EXPECT_EQ(m.spawnPoint->position(), b.content.maps[i].spawn.position);
        EXPECT_EQ(m.trailerSpots.size(), b.content.maps[i].yard.trailerSpots.size());
        EXPECT_NE(b.built.FindCameraPoint(static_cast<int>(i), "yard"), nullptr);
    }
    EXPECT_EQ(b.built.FindCameraPoint(0, "no such point"), nullptr);
    EXPECT_EQ(b.built.FindCameraPoint(7, "yard"), nullptr);
}

TEST(WorldBuilder, TrafficRecordsMirrorTheLanesWithCachedCurves) {
    Built& b = Shipped();
    const content::MapDef& def = b.content.maps[0];
    const MapTrafficData& traffic = b.built.maps[0].traffic;
    ASSERT_EQ(traffic.roadCount, static_cast<int>(def.roads.size()));
    const Lane& lane = traffic.roadData[0].lanes[0];
    ASSERT_NE(lane.bezier, nullptr);
    EXPECT_EQ(lane.jointLanes, def.roads[0].lanes[0].joints);
    EXPECT_GT(lane.bezier->CachedLength(), 0.0f);  // ready before the map's Awake runs
    // A lane curve has four control points and ends on the last, points[3], at t = 1. The end-lane
    // marker below has to stand on exactly that point.
    EXPECT_EQ(lane.bezier->GetPosition(1.0f), def.roads[0].lanes[0].curve.points[3]);
    EXPECT_EQ(lane.endLane->position(), def.roads[0].lanes[0].curve.points[3]);
    int intersections = 0;
    // The comparison adds 1 for a road with an id of 0 or more and 0 for a negative id.
    for (const Road& r : traffic.roadData) intersections += r.intersectionId >= 0;
    EXPECT_GT(intersections, 10);
}

TEST(WorldBuilder, SurfacesWaterAndZonesAreOnTheirLayers) {
    Built& b = Shipped();
    const int road = LayerNames::Find("Road"), water = LayerNames::Find("Water"),
              obstacles = LayerNames::Find("Obstacles");
    ASSERT_GE(road, 0);
    int roadMeshes = 0, waterTriggers = 0, obstacleBoxes = 0;
    std::vector<Collider*> colliders;
    // The root is inactive, so inactive objects have to be included or the search would miss the
    // map's colliders.
    b.built.maps[0].root->GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders) {
        const GameObject& o = c->gameObject();
        if (dynamic_cast<MeshCollider*>(c) != nullptr && o.layer() == road) ++roadMeshes;
        if (c->isTrigger() && o.layer() == water && o.CompareTag("Water")) ++waterTriggers;
        if (!c->isTrigger() && o.layer() == obstacles) ++obstacleBoxes;
    }
    EXPECT_GT(roadMeshes, 0);
    EXPECT_EQ(waterTriggers, static_cast<int>(b.content.maps[0].water.size()));
    EXPECT_GT(obstacleBoxes, 100);
    for (GameObject* d : b.built.maps[0].destinations) {
        SCOPED_TRACE(d->name());
        Transform* zone = d->transform().Find("Drop-off Zone");
        ASSERT_NE(zone, nullptr);
        auto* box = zone->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_NE(d->transform().Find("Drop-off Marker"), nullptr);
    }
}

TEST(WorldBuilder, IgnoredLayerPairsStopColliding) {
    content::PhysicsLayersDef layers;
    layers.layers = {{0, "Default"}, {5, "UI"}, {8, "AIVehicles"}, {10, "Road"}};
    // The star pairs UI with all layers, even the unnamed 31. Nowhere is in no layer entry, so its
    // pair must change nothing: Road still collides with itself below.
    layers.ignoredCollisions = {{"UI", "*"}, {"AIVehicles", "Road"}, {"Nowhere", "Road"}};
    CollisionMatrix matrix;
    ApplyPhysicsLayers(layers, matrix);
    EXPECT_FALSE(matrix.Collides(5, 0));
    EXPECT_FALSE(matrix.Collides(31, 5));
    // Declared as AIVehicles with Road, 8 and 10, and asked the other way round: a pair holds in
    // both orders.
    EXPECT_FALSE(matrix.Collides(10, 8));
    EXPECT_TRUE(matrix.Collides(8, 0));
    EXPECT_TRUE(matrix.Collides(10, 10));
    EXPECT_EQ(LayerNames::Find("AIVehicles"), 8);
}

}  // namespace
}  // namespace hv
