/*
 * Checks how the traffic manager fills lanes with cars and clears them again. The fixture's cases
 * run on a two-road loop, call the spawner directly and compare the lane lists, the counters and
 * the car objects, which have to agree. One test does without the fixture: it builds its own world
 * and fills both content maps in turn. The last one swaps in the content's car models to check
 * their weights and speeds.
 */
#include <gtest/gtest.h>

#include "core/content/content_loader.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

struct SpawnTest : TrafficFixture {
    SpawnTest() {
        // Road 0 is 300 m long and in no junction (-1); it leads into road 1, 20 m long in
        // junction 3, whose joint {0, 0} leads back to road 0, so a car has a way on from either
        // end.
        UseMap({{-1, {StraightLane({0, 0, 0}, {0, 0, 300}, {{1, 0}})}},
                {3, {StraightLane({0, 0, 300}, {0, 0, 320}, {{0, 0}})}}});
        UseCarObjects();
    }
};

TEST_F(SpawnTest, JunctionRoadsGetNoCarsAndNoBudgetUpdate) {
    // 77 is a marker that a budget update would overwrite: in the next test, where cars do spawn,
    // the budget ends at 1.
    traffic->SetMaxRaycastsPerFrame(77);
    for (int i = 0; i < 20; ++i) traffic->SpawnRandomTrafficVehicle(1, -1);
    EXPECT_EQ(traffic->TotalAIVehicles(), 0);
    EXPECT_EQ(traffic->maxRaycastsPerFrame(), 77);
}

TEST_F(SpawnTest, SpawnsKeepTheirDistanceAndStayAwayFromTheTruck) {
    for (int i = 0; i < 200; ++i) traffic->SpawnRandomTrafficVehicle(0, 0);
    const auto& cars = traffic->CarsOnLane(0);
    ASSERT_GT(cars.size(), 3u);
    // One car every 15 m on 300 m makes at most 300 / 15 + 1 = 21, however many of the 200 tries
    // are made.
    EXPECT_LE(cars.size(), 300u / 15u + 1u);
    // The list runs from the front car back, so each difference is positive: 0.05 of progress is
    // 15 m, with 0.5 m of slack.
    for (std::size_t i = 1; i < cars.size(); ++i)
        EXPECT_GE((cars[i - 1].vehicleProgress - cars[i].vehicleProgress) * 300.0f, 15.0f - 0.5f)
            << "spawns keep a car gap either way";
    EXPECT_EQ(traffic->TotalAIVehicles(), static_cast<int>(cars.size()));
    EXPECT_EQ(traffic->GetLane({0, 0}).totalActiveAiVehicles, static_cast<int>(cars.size()));
    EXPECT_EQ(traffic->maxRaycastsPerFrame(), 1);

    // The lane is emptied first, so that a count of 0 comes from the truck and not from a lane
    // already full.
    traffic->RemoveAllTrafficNow();
    PutTruck({0, 0, 50});  // within 100 m of the lane start
    for (int i = 0; i < 50; ++i) traffic->SpawnRandomTrafficVehicle(0, 0);
    EXPECT_EQ(traffic->TotalAIVehicles(), 0);
}

TEST_F(SpawnTest, DespawnEmptiesEverythingOverSeveralFrames) {
    for (int i = 0; i < 60; ++i) traffic->PlaceCar(0, i / 60.0f, 1.0f);
    // Kept only to compare addresses at the end; the object must not be read through it once the
    // despawn has run.
    GameObject* last = traffic->carObjects().back().vehicleObj;
    traffic->DespawnAllTraffic();
    EXPECT_EQ(traffic->TotalAIVehicles(), 0) << "updates stop at once";
    Frames(1);
    EXPECT_FALSE(traffic->carObjects().empty()) << "not all in one frame";
    Frames(5);
    EXPECT_TRUE(traffic->carObjects().empty());
    EXPECT_TRUE(traffic->CarsOnLane(0).empty());
    EXPECT_EQ(traffic->GetLane({0, 0}).totalActiveAiVehicles, 0);
    for (const auto& object : world.objects()) EXPECT_NE(object.get(), last);
}

// Level entry as the game manager does it: up to 20 tries a car until the map's target is reached.
TEST(TrafficOnMaps, BothMapsFillToTheirTargetsAfterLevelEntry) {
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    ASSERT_GE(content.maps.size(), 2u);
    World world;
    GameObject& managerObject = world.CreateObject("Traffic");
    // Inactive during setup, so that the settings, templates and maps are in place when it is
    // activated.
    managerObject.SetActive(false);
    auto& traffic = managerObject.AddComponent<TrafficLaneManager>();
    traffic.applyEngineSettingsOnCreate = false;
    traffic.SetRoadProbe(std::make_unique<FlatRoadProbe>(0.0f));
    for (const auto& model : content.trafficCars)
        traffic.carTemplates.push_back(TemplateOf(model, content.trafficColours));
    for (const auto& map : content.maps)
        traffic.trafficData.push_back(BuildMapTrafficData(world, nullptr, RoadLayoutsOf(map)));
    managerObject.SetActive(true);

    const int targets[] = {100, 200};
    for (int mapId = 0; mapId < 2; ++mapId) {
        traffic.SetActiveMap(mapId);
        traffic.SetPlayerPosition(content.maps[mapId].spawn.position);
        for (int attempts = 0; traffic.TotalAIVehicles() < targets[mapId] && attempts < targets[mapId] * 20;
             ++attempts)
            traffic.SpawnRandomTrafficVehicle(-1, -1);
        EXPECT_GE(traffic.TotalAIVehicles(), targets[mapId]) << "map " << mapId;
        int onLanes = 0;
        for (int lane = 0; lane < traffic.LaneCount(); ++lane)
            onLanes += static_cast<int>(traffic.CarsOnLane(lane).size());
        EXPECT_EQ(onLanes, traffic.TotalAIVehicles());
        traffic.DespawnAllTraffic();
        // The limit of 20 frames turns a despawn that never ends into a failed check instead of an
        // endless loop.
        for (int f = 0; f < 20 && !traffic.carObjects().empty(); ++f) world.Frame(1.0f / 60.0f);
        EXPECT_TRUE(traffic.carObjects().empty());
    }
}

// The content's mix: buses and box trucks are rare, and no car cruises above its model's top speed.
TEST_F(SpawnTest, CarsFollowTheContentsMixAndTopSpeeds) {
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    // The constructor's default template has to go: template m must be model m of the content, as
    // the picks and cars().model are looked up by that index below.
    traffic->carTemplates.clear();
    int total = 0;
    for (const auto& model : content.trafficCars) {
        traffic->carTemplates.push_back(TemplateOf(model, content.trafficColours));
        total += model.weight;
    }
    ASSERT_GT(total, 0);
    std::vector<int> picks(traffic->carTemplates.size(), 0);
    constexpr int kPicks = 20000;
    for (int i = 0; i < kPicks; ++i) ++picks[traffic->PickTemplate()];
    for (std::size_t m = 0; m < picks.size(); ++m) {
        // A model with 1 part in 20 of the weight is expected at 0.05, so 800 to 1200 of the 20000
        // picks pass.
        const double expected = static_cast<double>(content.trafficCars[m].weight) / total;
        EXPECT_NEAR(static_cast<double>(picks[m]) / kPicks, expected, 0.01) << content.trafficCars[m].name;
    }

    for (int i = 0; i < 60; ++i) traffic->SpawnRandomTrafficVehicle(0, 0);
    ASSERT_GT(traffic->TotalAIVehicles(), 5);
    // Moved only after the spawning, which ran with the truck still at z 5000; it now stands
    // halfway down the lane for 2 s of driving.
    PutTruck({0, 0, 150});
    Frames(120);
    for (std::size_t id = 0; id < traffic->carObjects().size(); ++id) {
        const int model = traffic->cars().model[id];
        ASSERT_GE(model, 0);
        const AIVehicleLaneData* car = traffic->FindCar(static_cast<int>(id));
        ASSERT_NE(car, nullptr);
        // The car's speed is in the manager's own units, so it is scaled before it is compared
        // with the model's limit.
        EXPECT_LE(car->vehicleSpeed * TrafficLaneManager::kUnitSpeed,
                  content.trafficCars[model].maxSpeed + 1e-3f)
            << content.trafficCars[model].name;
    }
}

}  // namespace
}  // namespace hv::testing
