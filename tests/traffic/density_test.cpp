// The cars of a map are spent where the player can see them: parked only out of sight, and moved from
// far away onto the roads round the truck, on the real lanes of the town map.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/content/content_loader.h"
#include "engine/render/camera.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

struct DensityTest : TrafficFixture {
    GameObject& eye = world.CreateObject("Main Camera");
    Camera* camera = nullptr;

    DensityTest() {
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        camera->farClip = 2000.0f;
        UseMap(RoadLayoutsOf(ShippedContent().maps[0]));
        UseCarObjects();
    }
    void LookFrom(const glm::vec3& at, const glm::vec3& target) {
        eye.transform().SetPosition(at);
        eye.transform().SetRotation(glm::quatLookAtLH(glm::normalize(target - at), glm::vec3(0, 1, 0)));
    }
    int CarsWithin(float radius) { return traffic->CarsNearPlayer(radius); }
};

TEST_F(DensityTest, FarCarsInViewStayDrawnAndOnlyCarsOutOfSightArePacked) {
    // A car on a town lane, the truck and the camera 300 m from it.
    const int lane = 0;
    LaneCurve shape = traffic->LaneShape(lane);
    const glm::vec3 car = shape.GetPosition(0.5f);
    const glm::vec3 start = car + glm::vec3(300, 0, 0);
    PutTruck(start);
    struct Case {
        const char* name;
        glm::vec3 lookAt;
        int mode;
    };
    const Case cases[] = {
        {"looking up the lane at the car", car, 2},
        {"looking the other way", start + (start - car), 3},
    };
    for (const Case& c : cases) {
        traffic->RemoveAllTrafficNow();
        LookFrom(start + glm::vec3(0, 3, 0), c.lookAt + glm::vec3(0, 3, 0));
        traffic->RefreshSight();
        traffic->PlaceCar(lane, 0.5f, 0.0f);
        auto& record = traffic->MutableCarsOnLane(lane)[0];
        traffic->UpdateAICalculationMode(record, lane, car);
        EXPECT_EQ(record.calculationMode, c.mode) << c.name;
    }
}

TEST_F(DensityTest, ParkedCarsFromFarAwayFillTheRoadsRoundTheTruckOutOfSight) {
    // The map's hundred cars spread out while the truck is far from town...
    const glm::vec3 town(-500, 0, 500), farAway(2200, 0, 230);
    PutTruck(farAway);
    for (int tries = 0; traffic->TotalAIVehicles() < 100 && tries < 4000; ++tries)
        traffic->SpawnRandomTrafficVehicle(-1, -1);
    ASSERT_EQ(traffic->TotalAIVehicles(), 100);
    // ...then the truck is in town, the camera behind it looking along the road.
    PutTruck(town);
    LookFrom(town + glm::vec3(0, 4, 8), town);
    const int before = CarsWithin(150.0f);
    float sum = 0.0f;
    int samples = 0;
    for (int s = 0; s < 120; ++s) {
        Frames(60);
        if (s >= 60) sum += static_cast<float>(CarsWithin(150.0f)), ++samples;
    }
    EXPECT_GE(sum / samples, 8.0f) << "cars within 150 m of the truck; " << before << " at the start";
    int onLanes = 0;
    for (int l = 0; l < traffic->LaneCount(); ++l) onLanes += static_cast<int>(traffic->CarsOnLane(l).size());
    EXPECT_EQ(onLanes, 100) << "a moved car is on exactly one lane";
}

TEST_F(DensityTest, AJamOutOfSightIsBrokenUpByMovingItsCarsAway) {
    PutTruck({2200, 0, 230});
    LookFrom({2200, 4, 238}, {2200, 4, 300});
    // A car that cannot move (its progress checks held off), far from the truck and out of sight.
    const int stuck = traffic->PlaceCar(0, 0.5f, 0.0f);
    traffic->MutableCarsOnLane(0)[0].timeUntilNextProgressCheck = 1e6f;
    Frames(60 * 20);
    EXPECT_EQ(LaneOf(stuck), 0) << "a short wait is no jam";
    Frames(60 * 20);
    EXPECT_NE(LaneOf(stuck), 0) << "still standing in the same spot after 40 s out of sight";
}

TEST_F(DensityTest, ACarHeldAtAJunctionsStopLineOutOfSightForLongIsMovedAway) {
    PutTruck({2200, 0, 230});
    LookFrom({2200, 4, 238}, {2200, 4, 300});
    // An approach into a town junction far behind the camera, the junction closed for good: a car held
    // at its stop line pulls up for a moment at every test and is put back, but it goes nowhere.
    const MapTrafficData& data = *traffic->activeMapTrafficData();
    int approach = -1, junctionRoad = -1;
    for (std::size_t r = 0; r < data.roadData.size() && approach < 0; ++r)
        for (std::size_t k = 0; k < data.roadData[r].lanes.size() && approach < 0; ++k) {
            const int l = traffic->LaneIndex({static_cast<int>(r), static_cast<int>(k)});
            const LaneCurve& shape = traffic->LaneShape(l);
            if (data.roadData[r].intersectionId >= 0 || shape.cachedLength < 60.0f ||
                glm::distance(shape.points[3], glm::vec3(2200, 0, 230)) < 600.0f)
                continue;
            for (const JointLaneData& j : data.roadData[r].lanes[k].jointLanes)
                if (data.roadData[j.roadId].intersectionId >= 0) approach = l, junctionRoad = j.roadId;
        }
    ASSERT_GE(approach, 0);
    traffic->CloseRoad(junctionRoad);
    const int held = traffic->PlaceCar(approach, 0.8f, 1.0f);
    Frames(60 * 20);
    EXPECT_EQ(LaneOf(held), approach) << "held at the stop line, not yet jammed";
    Frames(60 * 20);
    EXPECT_NE(LaneOf(held), approach) << "still at the closed junction's stop line after 40 s out of sight";
}

TEST_F(DensityTest, ACarOverTheWrappingMapsEdgeDrivesOnBeyondItInsteadOfJumpingToTheFarSide) {
    const float size = ShippedContent().maps[0].size;
    ASSERT_TRUE(ShippedContent().maps[0].wrapsAround);
    traffic->wrapSizes = {size};
    traffic->SetActiveMap(0);
    // The westbound lane that ends on the map's west edge (its next lane starts on the east edge).
    int lane = -1;
    for (int l = 0; l < traffic->LaneCount() && lane < 0; ++l) {
        const LaneCurve& shape = traffic->LaneShape(l);
        if (std::abs(shape.GetPosition(1.0f).x + 0.5f * size) < 1.0f &&
            shape.GetPosition(0.0f).x > shape.GetPosition(1.0f).x)
            lane = l;
    }
    ASSERT_GE(lane, 0) << "no road crosses the west edge of map 0";
    LaneCurve shape = traffic->LaneShape(lane);
    const glm::vec3 edge = shape.GetPosition(1.0f);
    // The truck 400 m in from the edge on the same road, the camera behind it looking at the edge.
    const glm::vec3 at = edge + glm::vec3(400, 0, 0);
    PutTruck(at);
    LookFrom(at + glm::vec3(12, 5, 0), edge);
    const int car = traffic->PlaceCar(lane, 0.8f, 1.0f);
    GameObject* body = traffic->carObjects()[car].vehicleObj;
    float farthestWest = 1e30f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Frames(1);
        ASSERT_TRUE(body->activeSelf()) << "the car vanished in view at frame " << frame;
        const glm::vec3 p = body->transform().position();
        ASSERT_LT(glm::distance(p, at), 600.0f)
            << "the car jumped to the far side of the map at frame " << frame;
        farthestWest = std::min(farthestWest, p.x);
    }
    EXPECT_NE(LaneOf(car), lane) << "the car should have gone over the edge";
    EXPECT_LT(farthestWest, edge.x - 30.0f) << "drawn driving on beyond the edge";
}

}  // namespace
}  // namespace hv::testing
