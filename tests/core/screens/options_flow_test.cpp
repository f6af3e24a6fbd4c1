#include <gtest/gtest.h>

#include "core/buttons/button_handler.h"
#include "core/buttons/options_actions.h"
#include "core/game/game_manager.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_loader.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_table.h"
#include "engine/core/world.h"
#include "engine/platform/headless_device_info.h"
#include "support/counting_preference_store.h"

namespace hv::core {
namespace {

// The shipped screens: the options open from the menu and from the pause screen and go back to it.
class OptionsFlowTest : public ::testing::Test {
protected:
    OptionsFlowTest() {
        game_ = &world_.CreateObject("game").AddComponent<GameManager>();
        screens_ = &BuildInterface(world_, LoadScreensLogged(HAULVANE_CONTENT_DIR));
        world_.Frame(1.0 / 60.0);
    }
    // Presses the first button of a screen with this action, as a tap would.
    void Tap(ScreenType screen, ButtonType action) {
        std::vector<ButtonHandler*> buttons;
        screens_->screenObj[static_cast<std::size_t>(screen)]->GetComponentsInChildren<ButtonHandler>(buttons,
                                                                                                      true);
        for (ButtonHandler* b : buttons)
            if (b->buttonActionType == action) {
                b->CallEvent();
                world_.Frame(1.0 / 60.0);
                return;
            }
        FAIL() << "no such button on " << InfoOf(screen).name;
    }
    std::string Topmost() const { return std::string(InfoOf(screens_->GetTopmostScreen()).name); }

    test::CountingPreferenceStore store_;
    ScopedInstance<PreferenceStore> storeScope_{&store_};
    HeadlessDeviceInfo device_{1280, 720, true};
    ScopedInstance<DeviceInfo> deviceScope_{&device_};
    World world_;
    GameManager* game_ = nullptr;
    ScreenManager* screens_ = nullptr;
};

TEST_F(OptionsFlowTest, OpensFromMenuAndPauseAndGoesBackToWhereItCameFrom) {
    screens_->SetScreen(ScreenType::Menu, true);
    Tap(ScreenType::Menu, ButtonType::ShowOptions);
    EXPECT_EQ(Topmost(), "Options");
    EXPECT_FALSE(screens_->IsScreenActive(ScreenType::Menu));
    Tap(ScreenType::Options, ButtonType::OptionsBack);
    EXPECT_EQ(Topmost(), "Menu");
    EXPECT_FALSE(screens_->IsScreenActive(ScreenType::Options));

    // From the pause screen the game under it stays paused and the in-game screen stays where it is.
    screens_->SetScreen(ScreenType::Ingame, true);
    screens_->SetScreen(ScreenType::Pause, false);
    game_->Flow().SetPausedState(true);
    Tap(ScreenType::Pause, ButtonType::ShowOptions);
    EXPECT_EQ(Topmost(), "Options");
    EXPECT_TRUE(screens_->IsScreenActive(ScreenType::Ingame));
    EXPECT_FALSE(screens_->IsScreenActive(ScreenType::Pause));
    // The back key leaves the options first, before anything else it would do.
    EXPECT_TRUE(game_->Flow().GoBack());
    EXPECT_EQ(Topmost(), "Pause");
    EXPECT_TRUE(game_->Flow().IsPaused());
    EXPECT_FALSE(CloseOptionsScreen());  // nothing to close any more
}

}  // namespace
}  // namespace hv::core
