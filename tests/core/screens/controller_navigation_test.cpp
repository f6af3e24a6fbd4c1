#include <gtest/gtest.h>

#include "core/game/game_manager.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_table.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/headless_device_info.h"
#include "support/counting_preference_store.h"
#include "support/fakes/fake_input_manager.h"

namespace hv::core {
namespace {

// The shipped screens played with a controller alone: the consent screen of a first launch, menu, map
// choice, truck choice, the first-drive questions, then pause and resume.
class ControllerNavigationTest : public ::testing::Test {
protected:
    ControllerNavigationTest() {
        input_.SetHasTouchScreen(true);
        game_ = &world_.CreateObject("game").AddComponent<GameManager>();
        screens_ = &BuildInterface(world_, LoadScreensLogged(HAULVANE_CONTENT_DIR));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Frame(1.0 / 60.0);
    }
    void Confirm() {
        controller_.confirm = true;
        Frames(2);
    }
    void Move(float direction) {
        controller_.navigation = direction;
        Frames(1);
    }
    std::string Topmost() const { return std::string(InfoOf(screens_->GetTopmostScreen()).name); }

    InputState input_;  // a tablet with a pad: the first drive asks for the touch layout
    ScopedInstance<InputState> inputScope_{&input_};
    test::CountingPreferenceStore store_;
    ScopedInstance<PreferenceStore> storeScope_{&store_};
    HeadlessDeviceInfo device_{1280, 720, true};
    ScopedInstance<DeviceInfo> deviceScope_{&device_};
    test::FakeInputManager controller_;
    ScopedInstance<InputManagerScreensSeam> controllerScope_{&controller_};
    World world_;
    GameManager* game_ = nullptr;
    ScreenManager* screens_ = nullptr;
};

TEST_F(ControllerNavigationTest, MenuToMapOneThenPauseAndResume) {
    Frames(1);
    EXPECT_EQ(Topmost(), "AdPersonalisation");  // no ad manager holds a consent yet
    Confirm();                                  // the consent screen starts on Continue
    EXPECT_EQ(Topmost(), "Menu");
    Confirm();  // the menu starts on Play
    EXPECT_EQ(Topmost(), "LevelSelect");

    Move(1);
    Move(-1);  // over to map two and back
    Confirm();
    EXPECT_EQ(game_->Flow().ActiveMapId(), 0);
    EXPECT_EQ(Topmost(), "BikeSelect");  // the truck is picked at the map's yard
    Confirm();                           // the truck selection starts on Drive
    EXPECT_EQ(Topmost(), "Loading");
    Frames(6 * 60);  // the level-enter sequence runs to the game and asks for the controls once
    EXPECT_EQ(game_->Flow().State(), GameState::InMap);
    EXPECT_EQ(Topmost(), "ControlSelect");

    Confirm();  // buttons
    EXPECT_EQ(game_->SelectedControlMethod(), ControlMethods::Joystick);
    EXPECT_EQ(Topmost(), "LRHandedScreen");
    Move(-1);  // from right-handed over to left-handed
    Confirm();
    EXPECT_FALSE(game_->IsRightHandedMode());
    EXPECT_EQ(Topmost(), "Ingame");

    Confirm();  // the in-game screen starts on the pause button
    EXPECT_EQ(Topmost(), "Pause");
    EXPECT_TRUE(game_->Flow().IsPaused());
    Confirm();  // resume
    EXPECT_EQ(Topmost(), "Ingame");
    EXPECT_FALSE(game_->Flow().IsPaused());
    EXPECT_TRUE(screens_->IsIngame());
}

// A real controller reports a press for the whole frame, to every screen that asks.
class LatchedController : public test::FakeInputManager {
public:
    bool GetMenuConfirm() override { return confirm; }
};

TEST_F(ControllerNavigationTest, OnePressStepsOneScreenForward) {
    LatchedController latched;
    ScopedInstance<InputManagerScreensSeam> scope(&latched);
    Frames(1);
    const auto press = [&] {
        latched.confirm = true;
        Frames(1);
        latched.confirm = false;
        Frames(1);
    };
    press();  // consent: Continue
    EXPECT_EQ(Topmost(), "Menu");
    press();  // Play
    EXPECT_EQ(Topmost(), "LevelSelect");
    press();  // the first map
    EXPECT_EQ(Topmost(), "BikeSelect") << "the same press must not also drive off from the truck selection";
}

}  // namespace
}  // namespace hv::core
