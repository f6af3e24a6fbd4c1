// A traffic car that runs into the truck is knocked off the road and the truck drives on as it was: the
// traffic hands the truck back the velocity it had at the last physics step. That needs the truck's own
// body, handed to the traffic whenever a truck is spawned on the map, also after a truck change.
#include <gtest/gtest.h>

#include "app/in_process_game.h"
#include "driving/vehicle_data.h"
#include "driving/vehicle_manager.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "support/temp_dir.h"
#include "traffic/traffic_lane_manager.h"

namespace hv::app {
namespace {

TEST(TrafficHitKeepsTruck, TheTrafficGivesTheDrivenTruckItsLastVelocityBack) {
    log::Init(spdlog::level::warn);
    test::TempDir data("traffic-hit");
    InProcessGame game(0, 5, HAULVANE_CONTENT_DIR, data.path());
    driving::VehicleManager* vehicles = driving::VehicleManager::Instance();
    TrafficLaneManager* traffic = WorldInstance<TrafficLaneManager>::Instance();
    ASSERT_NE(vehicles, nullptr);
    ASSERT_NE(traffic, nullptr);

    // Checked on the truck the game starts with and on one the player changes to.
    for (int change = 0; change < 2; ++change) {
        if (change == 1) {
            game.input.SetAxis("right_trigger", 0.0f);
            vehicles->OnVehicleChanged(1, true);
            for (int i = 0; i < 30; ++i) game.Frame();
        }
        driving::VehicleData* truck = vehicles->GetActiveVehicleData();
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(truck->selfRigidbody, nullptr);
        game.input.SetAxis("right_trigger", 1.0f);
        for (int i = 0; i < 120; ++i) game.Frame();
        const glm::vec3 driving = truck->selfRigidbody->velocity();
        ASSERT_GT(glm::length(driving), 2.0f) << truck->truckName;

        // What a shove from a car would do to the truck, then the car's first contact undoing it.
        truck->selfRigidbody->SetVelocity(glm::vec3(0.0f));
        traffic->RestoreLastPlayerVelocities();
        EXPECT_LT(glm::distance(truck->selfRigidbody->velocity(), driving), 1.0f) << truck->truckName;
    }
}

}  // namespace
}  // namespace hv::app
