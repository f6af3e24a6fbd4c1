// A trailer lends the truck its pulling limits only while it is on the hitch: however the game takes a
// coupled trailer away (the flip button's respawn, a truck change), the truck is back on its own drive
// force and top speed at once, not only once the level entry has finished.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "couple_in_game.h"
#include "engine/core/log.h"
#include "engine/vehicle/vehicle_controller.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

using driving::VehicleManager;

TEST(TruckPowerInGame, TakingTheTrailerAwayGivesTheTruckItsOwnPowerAtOnce) {
    log::Init(spdlog::level::warn);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"flip button respawn", [] { VehicleManager::Instance()->FlipVehicle(); }},
        {"truck change", [] { VehicleManager::Instance()->OnVehicleChanged(1, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir data("truck-power");
        InProcessGame game(0, 3, HAULVANE_CONTENT_DIR, data.path());
        driving::VehicleData& truck = *VehicleManager::Instance()->GetActiveVehicleData();
        const float force = truck.controller->maxDriveForce(), speed = truck.controller->maxSpeedForward();
        ASSERT_NE(CoupleFirstYardTrailer(game), nullptr);
        ASSERT_LT(truck.controller->maxDriveForce(), force) << "the trailer's pulling limits";
        c.act();
        game.Frame();
        EXPECT_FLOAT_EQ(truck.controller->maxDriveForce(), force);
        EXPECT_FLOAT_EQ(truck.controller->maxSpeedForward(), speed);
    }
}

}  // namespace
}  // namespace hv::app
