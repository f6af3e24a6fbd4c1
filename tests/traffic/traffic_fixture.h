/*
 * Builds the small world the traffic tests run in and gives them shorthands to change and read it.
 * The constructor sets up the manager and the truck; a test then picks its roads with UseMap,
 * places the truck and cars, steps time with Frames and looks cars up by id. The free helpers
 * supply lanes and the shipped content.
 */
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/content/content_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "traffic/road_probe.h"
#include "traffic/traffic_lane_manager.h"
#include "traffic/traffic_map_builder.h"

namespace hv::testing {

// The shipped content, loaded once for the tests that drive on the real maps' lanes.
inline const content::LoadedContent& ShippedContent() {
    static const content::LoadedContent loaded = [] {
        content::ContentIssues issues;
        return content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    }();
    return loaded;
}

// The way a lane's curve heads at t, flat on the ground.
inline glm::vec3 Forward(const LaneCurve& curve, float t) {
    // Turns the +z axis by the curve's direction: a lane from z 0 to z 300 gives about (0, 0, 1).
    return curve.GetDirection(t) * glm::vec3(0, 0, 1);
}

inline LaneLayout StraightLane(glm::vec3 from, glm::vec3 to, std::vector<JointLaneData> joints = {}) {
    LaneLayout lane;
    lane.curve = LaneCurve::Straight(from, to);
    lane.curve.ComputeDirections();
    lane.joints = std::move(joints);
    return lane;
}

// A traffic manager on a hand-built map, a truck object and a flat road at height 0.
struct TrafficFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    // Must stay above the two object references, which are created from it in order of
    // declaration.
    World world;
    Random random{42};
    GameObject& managerObject = world.CreateObject("Traffic");
    TrafficLaneManager* traffic = nullptr;
    GameObject& truck = world.CreateObject("Truck");
    RigidBody* truckBody = nullptr;

    TrafficFixture() {
        managerObject.SetActive(false);
        traffic = &managerObject.AddComponent<TrafficLaneManager>();
        traffic->applyEngineSettingsOnCreate = false;
        traffic->SetRoadProbe(std::make_unique<FlatRoadProbe>(0.0f));
        traffic->SetRandom(&random);
        traffic->playerLayer = LayerBit(0);
        traffic->aiLayerIndex = 8;
        // The mask and the index have to name the same layer, here and for the dynamic pair below.
        traffic->aiLayer = LayerBit(8);
        traffic->dynamicAiLayerIndex = 17;
        traffic->dynamicAiLayer = LayerBit(17);
        managerObject.SetActive(true);
        truck.SetTag("Player");
        truckBody = &truck.AddComponent<RigidBody>();
        // Far from hand-built lanes near the origin, so the truck holds up nothing until a test
        // moves it.
        PutTruck({0, 0, 5000});
        traffic->SetActiveVehicle(&truck.transform());
    }

    void UseMap(const std::vector<RoadLayout>& roads) {
        // Replaces any earlier map, so the new one is always index 0 and a test can switch maps
        // midway.
        traffic->trafficData.clear();
        traffic->trafficData.push_back(BuildMapTrafficData(world, nullptr, roads));
        traffic->SetActiveMap(0);
    }
    void UseCarObjects() { traffic->carTemplates.push_back(TrafficCarTemplate{}); }
    // Refreshes the manager at once, so a test can query it without running a frame. Rotation and
    // velocity are left alone; tests set them before this call.
    void PutTruck(const glm::vec3& at) {
        truck.transform().SetPosition(at);
        traffic->SetPlayerPosition(at);
        traffic->RefreshPlayerPosition();
    }
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
    const AIVehicleLaneData& Car(int id) {
        const AIVehicleLaneData* record = traffic->FindCar(id);
        // EXPECT, as ASSERT cannot be used in a function that returns a value; the empty record
        // lets the test carry on after the failure.
        EXPECT_NE(record, nullptr) << "car " << id << " is on no lane";
        static AIVehicleLaneData none;
        return record ? *record : none;
    }
    int LaneOf(int id) {
        int lane = -1;
        traffic->FindCar(id, &lane);
        return lane;
    }
};

}  // namespace hv::testing
