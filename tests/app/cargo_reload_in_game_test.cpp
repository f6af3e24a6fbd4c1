// The cargo button at the yard, in the whole game: the coupled trailer gets a fresh load that rides it,
// the truck keeps pulling it as before, and the running delivery counts the new load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/buttons/button_actions.h"
#include "core/buttons/button_handler.h"
#include "couple_in_game.h"
#include "driving/missions/missions_manager.h"
#include "driving/trailers/cargo_item.h"
#include "engine/core/log.h"
#include "engine/vehicle/vehicle_controller.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

TEST(CargoReloadInGame, TheCargoButtonAtTheYardReloadsTheCoupledTrailer) {
    log::Init(spdlog::level::warn);
    test::TempDir data("cargo-reload");
    InProcessGame game(0, 5, HAULVANE_CONTENT_DIR, data.path());
    const std::shared_ptr<driving::TrailerData> trailer = CoupleFirstYardTrailer(game);
    ASSERT_NE(trailer, nullptr);
    driving::MissionsManager& missions = *driving::MissionsManager::Instance();
    missions.StartOrContinueAMissionWithTitle(trailer->MissionTitle(), *trailer);  // as the link button does
    ASSERT_NE(missions.ActiveMission(), nullptr);
    driving::VehicleData& truck = *driving::VehicleManager::Instance()->GetActiveVehicleData();
    const float pulling = truck.controller->maxDriveForce();
    const std::vector<GameObject*> before = trailer->items;
    ASSERT_FALSE(before.empty());

    GameObject& object = game.world.CreateObject("cargo button");
    auto& button = object.AddComponent<core::ButtonHandler>();
    button.buttonActionType = core::ButtonType::RespawnTrailerItems;
    ASSERT_TRUE(core::RunButtonAction(button));
    for (int i = 0; i < 120; ++i) game.Frame();  // the slide back onto the hitch

    driving::TrailerHandler* hitch = driving::TrailerCouplingManager::Instance()->ActiveHandler();
    ASSERT_NE(hitch, nullptr);
    EXPECT_NE(hitch->SelfJoint(), nullptr) << "still coupled";
    EXPECT_FLOAT_EQ(truck.controller->maxDriveForce(), pulling);
    ASSERT_FALSE(trailer->items.empty());
    for (GameObject* item : trailer->items) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::find(before.begin(), before.end(), item), before.end()) << "a fresh item";
        const auto* rider = item->GetComponent<driving::ParentOnEnter>();
        ASSERT_NE(rider, nullptr);
        EXPECT_TRUE(rider->isFallingEnabled) << "rides the coupled trailer";
    }
    const auto mission = missions.ActiveMission();
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->cargoItemsAtStart.size(), trailer->items.size());
    for (size_t i = 0; i < trailer->items.size(); ++i)
        EXPECT_EQ(mission->cargoItemsAtStart[i].get(), trailer->items[i]) << "item " << i;
}

}  // namespace
}  // namespace hv::app
