// A game scene that lacks a manager it cannot run without stops at start-up with an error naming it,
// instead of playing on with that manager's calls skipped or ending through an uncaught exception.
#include <gtest/gtest.h>

#include <string>

#include "app/game_scene.h"
#include "app/in_process_game.h"
#include "core/game/game_context.h"
#include "driving/fuel_manager.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

TEST(MissingManager, TheAssembledSceneHasEveryManagerAndOneTakenAwayIsNamedAlone) {
    test::TempDir data("missing-manager");
    InProcessGame game(InProcessGame::kNoMap, 3, HAULVANE_CONTENT_DIR, data.path(), false);
    EXPECT_NO_THROW(CheckRequiredManagers(game.world));

    driving::FuelManager* fuel = driving::FuelManager::Instance();
    ASSERT_NE(fuel, nullptr);
    WorldInstance<driving::FuelManager>::Unregister(fuel);
    try {
        CheckRequiredManagers(game.world);
        FAIL() << "no start-up error for a scene without the fuel manager";
    } catch (const core::MissingManager& e) {
        EXPECT_EQ(std::string(e.what()), "the game scene lacks driving::FuelManager");
    }
}

}  // namespace
}  // namespace hv::app
