/*
 * Runs the shipped in-game screen and checks that the game manager can switch the flashing of the
 * truck-selection button on and off. The flash pointers in its config are expected to be set once
 * BuildInterface has run on a world that already holds the GameManager. A request is then followed
 * through world frames to the button's colour.
 */
#include <gtest/gtest.h>

#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/screens/button_flash.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "support/counting_preference_store.h"

namespace hv::core {
namespace {

// "New truck unlocked!" and the trailer notices flash their in-game buttons through the game manager.
TEST(ButtonFlashTest, GameManagerFlashesTheShippedIngameButtons) {
    test::CountingPreferenceStore store;
    ScopedInstance<PreferenceStore> storeScope(&store);
    World world;
    GameManager& game = world.CreateObject("game").AddComponent<GameManager>();
    ScreenManager& screens = BuildInterface(world, LoadScreensLogged(HAULVANE_CONTENT_DIR));
    ASSERT_NE(game.config.truckSelectFlash, nullptr);
    EXPECT_NE(game.config.respawnButtonFlash, nullptr);
    EXPECT_NE(game.config.unlinkTrailerButtonFlash, nullptr);
    EXPECT_NE(game.config.repairTrailerButtonFlash, nullptr);

    auto* garage = dynamic_cast<ButtonFlash*>(game.config.truckSelectFlash);
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->gameObject().GetComponent<ButtonHandler>()->buttonActionType,
              ButtonType::ShowTruckSelect);
    // Asked for before the in-game screen was ever shown (the unlock can come first).
    game.SetIngameTruckSelectFlashState(true);
    screens.SetScreen(ScreenType::Ingame, true);
    // Read before any frame runs, so this is the button's own colour, the one it has to return to
    // when the flashing ends.
    const glm::vec4 rest = garage->gameObject().GetComponent<ui::UiGraphic>()->color;
    // Twenty frames are a third of a second, time enough for the colour to have moved off its
    // resting value.
    for (int i = 0; i < 20; ++i) world.Frame(1.0 / 60.0);
    EXPECT_TRUE(garage->IsFlashing());
    EXPECT_NE(garage->gameObject().GetComponent<ui::UiGraphic>()->color, rest);

    game.SetIngameTruckSelectFlashState(false);
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(garage->IsFlashing());
    EXPECT_EQ(garage->gameObject().GetComponent<ui::UiGraphic>()->color, rest) << "back to its own colour";
}

}  // namespace
}  // namespace hv::core
