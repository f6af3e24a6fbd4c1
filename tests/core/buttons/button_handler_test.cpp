/*
 * Presses in-game buttons against recording fakes and compares the ordered log of manager calls
 * they leave, along with the game state they change. A press runs CallEvent on a handler in a
 * small world, the fakes append to one shared list, and Press strips the closing haptic tap from
 * its copy. Log and GameManager last as long as the fixture, so presses can build on each other,
 * but a test that calls a handler directly has to clear the log itself. The last tests send
 * pointer events through a UI button to pin down when an event type acts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/buttons/button_fakes.h"
#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/screens/absent_manager_log.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/headless_device_info.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "support/counting_preference_store.h"

namespace hv::core {
namespace {

using test::Calls;

// Member order matters: an object is declared ahead of the scope that registers it, and world_
// comes after them, so destruction in reverse order takes the components down while the instances
// are still registered. The constructor body runs after the members, so the GameManager is added
// with store, device, input and managers in place.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() { game_ = &world_.CreateObject("game").AddComponent<GameManager>(); }

    // Makes a new object on each call, owned by world_, so nothing a handler stores about itself
    // passes to the next press. A test that needs the same button twice keeps the returned
    // reference.
    ButtonHandler& Button(ButtonType type, int param = 0) {
        auto& b = world_.CreateObject("button").AddComponent<ButtonHandler>();
        b.buttonActionType = type;
        b.intPassParameter = param;
        return b;
    }
    // Runs the action and returns what it did, without the haptic tap that follows every handled action.
    Calls Press(ButtonType type, int param = 0) {
        managers_.calls.clear();
        const bool handled = Button(type, param).CallEvent();
        Calls calls = managers_.calls;
        // A handled action must have logged at least its tap. The second check is needed because
        // EXPECT_FALSE doesn't stop the function, and back() on an empty list is undefined.
        if (handled) {
            EXPECT_FALSE(calls.empty());
            if (!calls.empty()) {
                // The tap has to be the last entry, after the action's own calls. With it removed,
                // an action that calls no manager yields an empty list.
                EXPECT_EQ(calls.back(), "tap 1") << NameOf(type);
                calls.pop_back();
            }
        }
        return calls;
    }

    test::CountingPreferenceStore store_;
    ScopedInstance<PreferenceStore> storeScope_{&store_};
    HeadlessDeviceInfo device_{1280, 720, true};
    ScopedInstance<DeviceInfo> deviceScope_{&device_};
    InputState input_;  // no touchscreen unless a test attaches one
    ScopedInstance<InputState> inputScope_{&input_};
    test::ButtonWorld managers_;
    World world_;
    GameManager* game_ = nullptr;
};

// One press with the calls it should leave, in order and without the tap. setup works on top of
// the defaults the loop restores, so a row states just what differs from them.
struct ActionRow {
    ButtonType type;
    int param;
    std::function<void(test::ButtonWorld&, GameManager&)> setup;
    Calls expected;
};

// The rows share one fixture. The loop restores the fakes' switches, the map state and the
// touchscreen flag, but not handedness or the control method, so a new row that depends on those
// must set them itself.
TEST_F(ButtonTest, EveryActionCallsItsManagers) {
    const auto none = [](test::ButtonWorld&, GameManager&) {};
    // Marks the active map as the one already entered, so the drive button resumes it: rows using
    // this expect no Loading screen.
    const auto inMap = [](test::ButtonWorld&, GameManager& g) {
        g.Flow().SetMapStateDirectly(GameState::InMap, g.Flow().ActiveMapId(), g.Flow().ActiveMapId());
    };
    // Shared by two buttons that reach the same vehicle. SelectTruck3 stands for index 2, as
    // SelectTruck1 gives truck 0 and SelectTruck5 truck 4, while the drive button gets the 2 as
    // its parameter.
    const std::string locked =
        "popup Vehicle Locked! / Sorry but you need to drive 12.35 more miles with any other car to use this "
        "vehicle!";
    // A type is listed again where its outcome depends on state. RepairTrailer does nothing when a
    // trailer is coupled or linking is disabled, and when the link fails it stops after the link
    // call, so no mission starts.
    const std::vector<ActionRow> table{
        {ButtonType::GoMainMenu, 0, none, {"screen BikeSelect", "go to yard"}},
        {ButtonType::ShowTruckSelect, 0, none, {"screen BikeSelect", "go to yard"}},
        {ButtonType::NextCameraAngle, 0, none, {"next camera"}},
        {ButtonType::PauseGame, 0, none, {"screen Pause"}},
        {ButtonType::UnPauseGame, 0, none, {"screen Ingame", "calibrate tilt", "house ads 0"}},
        {ButtonType::PopupMessageYesButton, 0, none, {"popup yes"}},
        {ButtonType::PopupMessageNoButton, 0, none, {"popup no"}},
        {ButtonType::FlipVehicle, 0, none, {"flip", "repair"}},
        {ButtonType::SelectJoystickControls,
         0,
         none,
         {"hide ControlSelect", "screen LRHandedScreen", "calibrate tilt"}},
        {ButtonType::ChangeControls,
         0,
         [](test::ButtonWorld&, GameManager&) { InputState::Instance()->SetHasTouchScreen(true); },
         {"screen ControlSelect"}},
        {ButtonType::ChangeControls, 0, none, {}},  // a PC: the key help instead
        {ButtonType::GoLevelSelect, 0, none, {"house ads 0", "screen LevelSelect"}},
        {ButtonType::SelectTruck1, 0, none, {"truck 0 true", "screen Ingame"}},
        {ButtonType::SelectTruck3, 0, none, {locked}},
        {ButtonType::SelectTruck5, 0, none, {"truck 4 true", "screen Ingame"}},
        {ButtonType::DoRefuel, 0, none, {"refuel"}},
        {ButtonType::ToggleSpecialAction, 0, none, {"special action"}},
        {ButtonType::TruckIconSelect, 3, none, {"show model 3", "selected 3", "refresh truck screen"}},
        {ButtonType::LeftHandedMode, 0, none, {"screen Ingame"}},
        {ButtonType::RightHandedMode, 0, none, {"screen Ingame"}},
        {ButtonType::LevelCompletedReward,
         0,
         none,
         {"regular reward", "screen Ingame",
          "message \"Mission finished! \n You earned 1,234,567 cash.\" 5s fade 1s UI-phone-active",
          "reward notice"}},
        {ButtonType::LevelCompletedX5, 0, none, {"reward ad reward_5x", "regular reward", "screen Ingame"}},
        {ButtonType::FreeCash, 0, none, {"reward ad free_coin"}},
        {ButtonType::RadioYesButton, 0, none, {"radio yes"}},
        {ButtonType::RadioNoButton, 0, none, {"radio no"}},
        {ButtonType::ClickLockSkipButton, 0, none, {"hide ClickLock"}},
        {ButtonType::Rate1Star, 0, none, {"stars 1"}},
        {ButtonType::Rate5Star, 0, none, {"stars 5"}},
        {ButtonType::SubmitRate, 0, none, {"submit rating"}},
        {ButtonType::SkipRate, 0, none, {"hide rating"}},
        {ButtonType::PersonalGO, 0, none, {"consent continue"}},
        {ButtonType::AdPersonalisationTogglePersonalisation, 0, none, {}},
        {ButtonType::AdPersonalisationTogglePreferences, 0, none, {}},
        {ButtonType::AdPersonalisationContinuePersonalised,
         0,
         none,
         {"property personalised=no", "event personalisation declined_0_launch", "hide consent",
          "screen Menu", "show banner 0"}},
        {ButtonType::AdPersonalisationContinuePersonalised,
         0,
         [](test::ButtonWorld& m, GameManager&) { m.ads.granted = true; },
         {"grant stored", "property personalised=yes", "event personalisation accepted_0_launch",
          "hide consent", "screen Menu", "show banner 0"}},
        {ButtonType::RepairTrailer,
         0,
         none,
         {"end mission", "link", "linking off", "mission Fish to Docks", "trailer used true"}},
        {ButtonType::RepairTrailer,
         0,
         [](test::ButtonWorld& m, GameManager&) { m.roster.coupled = true; },
         {}},
        {ButtonType::RepairTrailer,
         0,
         [](test::ButtonWorld& m, GameManager&) { m.roster.linkingDisabled = true; },
         {}},
        {ButtonType::RepairTrailer,
         0,
         [](test::ButtonWorld& m, GameManager&) { m.roster.linkSucceeds = false; },
         {"end mission", "link"}},
        {ButtonType::UnlinkTrailer,
         0,
         [](test::ButtonWorld& m, GameManager&) { m.roster.coupled = true; },
         {"linking off", "unlink", "end mission", "regular jobs",
          "message \"Trailer detached! \n Go to yard and link a trailer\" 2s fade 0.1s forced "
          "UI-trailer-unlinked"}},
        {ButtonType::UnlinkTrailer, 0, none, {}},
        // At the yard: a fresh load on the coupled trailer, and a running delivery counts the new load.
        {ButtonType::RespawnTrailerItems,
         0,
         [](test::ButtonWorld& m, GameManager&) { m.yard.close = true; },
         {"message \"Link a trailer first to load cargo\" 2s fade 1s UI-trailer-unlinked", "highlight yard"}},
        {ButtonType::RespawnTrailerItems,
         0,
         [](test::ButtonWorld& m, GameManager&) {
             m.yard.close = true;
             m.roster.coupled = true;
         },
         {"reset trailer true", "respawn cargo",
          "message \"Trailer attached & cargo spawned!\" 2s fade 0.1s forced UI-load"}},
        {ButtonType::RespawnTrailerItems,
         0,
         [](test::ButtonWorld& m, GameManager&) {
             m.yard.close = true;
             m.roster.coupled = true;
             // The one difference from the row before: a running job adds its mission call between
             // the respawned cargo and the message.
             m.missions.description = "Fish to Docks";
         },
         {"reset trailer true", "respawn cargo", "mission Fish to Docks",
          "message \"Trailer attached & cargo spawned!\" 2s fade 0.1s forced UI-load"}},
        {ButtonType::RespawnTrailerItems,
         0,
         none,
         {"question You Are Not At Yard! /  Do you want to teleport to yard to get new cargo?  "
          "[Teleport|Continue]"}},
        {ButtonType::UnlockPressedOnTruckWithParam,
         1,
         none,
         {"popup Not Enough Coin! / You need 2000 more coins to unlock this vehicle."}},
        {ButtonType::UnlockPressedOnTruckWithParam,
         1,
         [](test::ButtonWorld& m, GameManager&) { m.cash.balance = 5000; },
         {"pay 5000", "unlocked 1", "refresh truck screen"}},
        {ButtonType::PlayPressedOnTruckWithParam, 0, inMap, {"screen Ingame", "leave yard"}},
        {ButtonType::PlayPressedOnTruckWithParam,
         1,
         inMap,
         {"truck 1 true", "end mission", "reset yard", "screen Ingame", "leave yard"}},
        {ButtonType::PlayPressedOnTruckWithParam, 2, inMap, {locked}},
        {ButtonType::RadioButton,
         0,
         [](test::ButtonWorld& m, GameManager&) { m.missions.description = "Take the fish to the docks"; },
         {"radio flash false", "popup Your Current Mission / Take the fish to the docks"}},
        {ButtonType::RadioButton,
         0,
         none,
         {"radio flash false",
          "message \"New Delivery is available at yard. Go to the yard and link a trailer\" 3s fade 1s "
          "UI-load"}},
        {ButtonType::RadioButton,
         0,
         [](test::ButtonWorld& m, GameManager&) {
             // waitingForSpecial decides between the two special-job outcomes: when set, the
             // player is sent to the marked trailer; when clear, as in the last row, the job is
             // offered with Accept and Decline.
             m.missions.special = "Gold Run";
             m.yard.waitingForSpecial = true;
         },
         {"radio flash false",
          "message \"Head back to the yard and hook up to the green zone marked trailer\" 3s fade 1s "
          "UI-load"}},
        {ButtonType::RadioButton,
         0,
         [](test::ButtonWorld& m, GameManager&) { m.missions.special = "Gold Run"; },
         {"radio flash false",
          "radio Special Delivery! / A new delivery job is available at the yard! [Accept|Decline]"}},
    };
    for (const ActionRow& row : table) {
        test::ButtonWorld& m = managers_;
        // Keeps one row's switches out of the next. A trailer left coupled, for example, would
        // silence the later RepairTrailer row that expects a failed link.
        m.ads.granted = false;
        m.roster.coupled = false;
        m.roster.linkSucceeds = true;
        m.roster.linkingDisabled = false;
        m.yard.close = m.yard.waitingForSpecial = false;
        m.missions.description.reset();
        m.missions.special.reset();
        // Serves the unlock rows: the truck costs 5000, so 3000 leaves the 2000 named in the
        // popup, and the row that raises the balance to 5000 shows that the exact price is enough.
        m.cash.balance = 3000;
        // The -1 means no map is entered, while the active map id is kept. Without it, rows after
        // an inMap row would still count as being in a map.
        game_->Flow().SetMapStateDirectly(GameState::Initialised, game_->Flow().ActiveMapId(), -1);
        input_.SetHasTouchScreen(false);
        // Must follow the resets, which would overwrite it, and come before Press, which clears
        // whatever the setup logged.
        row.setup(m, *game_);
        EXPECT_EQ(Press(row.type, row.param), row.expected) << NameOf(row.type) << " param " << row.param;
    }
}

TEST_F(ButtonTest, ActionsChangeTheGameState) {
    Press(ButtonType::PauseGame);
    EXPECT_TRUE(game_->Flow().IsPaused());
    Press(ButtonType::UnPauseGame);
    EXPECT_FALSE(game_->Flow().IsPaused());

    Press(ButtonType::SelectTiltControls);
    EXPECT_EQ(game_->SelectedControlMethod(), ControlMethods::Tilt);
    Press(ButtonType::SelectWheelControls);
    EXPECT_EQ(game_->SelectedControlMethod(), ControlMethods::Wheel);

    Press(ButtonType::LeftHandedMode);
    EXPECT_FALSE(game_->IsRightHandedMode());
    Press(ButtonType::ToggleHandedMode);
    EXPECT_TRUE(game_->IsRightHandedMode());

    // The quit flag belongs to the application, not to the fixture. It is cleared first so that a
    // true must come from this press, and again afterwards so that later tests in the process
    // don't see it.
    Application::ResetQuit();
    Press(ButtonType::BackscreenQuit);
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit();
}

// No map has been entered yet, so the drive button has to enter one. Map ids count from zero: map
// one is id 0, and StartMap1 in the next test gives id 1.
TEST_F(ButtonTest, FirstPlayEntersMapOneWithTheChosenTruck) {
    const Calls calls = Press(ButtonType::PlayPressedOnTruckWithParam, 3);
    EXPECT_EQ(game_->Flow().ActiveMapId(), 0);
    EXPECT_TRUE(game_->Flow().IsInterstitialWanted());
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "house ads 0");
    // The flag is false when the truck choice goes along with entering a map; the truck changes in
    // the table, which enter none, log true.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "truck 3 false"), calls.end());
    EXPECT_EQ(calls.back(), "leave yard");
}

TEST_F(ButtonTest, StartingMapTwoSetsItWithoutHouseAds) {
    const Calls calls = Press(ButtonType::StartMap1);
    EXPECT_EQ(game_->Flow().ActiveMapId(), 1);
    EXPECT_TRUE(game_->Flow().IsInterstitialWanted());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "house ads 0"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "saved truck"), 1);
}

// The two presses are linked through the game state: the first stores the map id, the second
// passes just a truck index and has to find the map there.
TEST_F(ButtonTest, PickingAMapOpensItsTruckSelectionAndDriveEntersThatMap) {
    const Calls pick = Press(ButtonType::StartMap1);
    EXPECT_EQ(game_->Flow().ActiveMapId(), 1);
    EXPECT_EQ(pick, (Calls{"saved truck", "screen BikeSelect", "go to yard"}))
        << "the truck is picked at the map's yard before the map is entered";
    const Calls drive = Press(ButtonType::PlayPressedOnTruckWithParam, 2);
    EXPECT_EQ(game_->Flow().ActiveMapId(), 1) << "the drive button enters the map the level select picked";
    EXPECT_NE(std::find(drive.begin(), drive.end(), "screen Loading"), drive.end());
}

// Builds a difference between the entered map, 0, and the active one, which StartMap1 moves to 1.
// That difference must turn the drive button from a resume into ending the mission and entering
// the other map.
TEST_F(ButtonTest, DrivingOffInAnotherMapLeavesTheOneBeingPlayed) {
    game_->Flow().SetMapStateDirectly(GameState::InMap, game_->Flow().ActiveMapId(), 0);
    Press(ButtonType::ShowMainMenu);
    EXPECT_TRUE(game_->Flow().IsPaused()) << "the map waits behind the menu";
    Press(ButtonType::StartMap1);
    const Calls drive = Press(ButtonType::PlayPressedOnTruckWithParam, 1);
    const auto has = [&](const char* call) {
        return std::find(drive.begin(), drive.end(), call) != drive.end();
    };
    EXPECT_TRUE(has("end mission"));
    EXPECT_TRUE(has("screen Loading")) << "map 1 is entered, not just resumed";
    EXPECT_TRUE(has("truck 1 false"));
    EXPECT_EQ(game_->Flow().ActiveMapId(), 1);
}

TEST_F(ButtonTest, PlayShowsTheInterstitialWhenItsCountdownIsOver) {
    game_->Flow().SetMapStateDirectly(GameState::InMap, game_->Flow().ActiveMapId(),
                                      game_->Flow().EnteredMapId());
    game_->Pacing().ExpireInterstitialCountdown();
    const Calls calls = Press(ButtonType::PlayPressedOnTruckWithParam, 0);
    // With the tap stripped, the interstitial is the last call, where the table's successful drive
    // rows end in "leave yard".
    EXPECT_EQ(calls.back(), "interstitial with wait screen");
}

// One handler is pressed throughout, because the button keeps its place in the cycle in its own
// buttonActionType. Press would make a new button each time and stay at Stinger.
TEST_F(ButtonTest, SirenCyclesOnATruckWithOneAndComplainsOnATruckWithout) {
    auto& siren = Button(ButtonType::ToggleSirenStinger);
    const auto press = [&] {
        managers_.calls.clear();
        siren.CallEvent();
        return managers_.calls.front();
    };
    EXPECT_EQ(press(), "siren Stinger");
    EXPECT_EQ(press(), "siren Wail");
    EXPECT_EQ(press(), "siren Yelp");
    EXPECT_EQ(press(), "siren None");
    EXPECT_EQ(siren.buttonActionType, ButtonType::ToggleSirenStinger);

    managers_.roster.hasSiren = false;
    // The first round starts at ToggleSirenStinger, the other two at ToggleSirenOff, which shows
    // that the complaint repeats and the cycle doesn't resume.
    for (int i = 0; i < 3; ++i) {
        managers_.calls.clear();
        siren.CallEvent();
        EXPECT_EQ(
            managers_.calls,
            (Calls{"siren None",
                   "popup Vehicle does not have a siren attached! / This vehicle does not have a siren!",
                   "tap 1"}));
        EXPECT_EQ(siren.buttonActionType, ButtonType::ToggleSirenOff);
    }
}

TEST_F(ButtonTest, QuestionAnswersRunTheirActions) {
    // Nothing puts the player near the yard here, so the press asks about teleporting. Clearing
    // the log afterwards removes the question and its tap, which Press strips from its copy alone.
    Press(ButtonType::RespawnTrailerItems);
    managers_.calls.clear();
    managers_.popup.OnYesClick();
    EXPECT_EQ(managers_.calls, (Calls{"popup yes", "flip", "repair"}));
    Press(ButtonType::RespawnTrailerItems);
    managers_.calls.clear();
    managers_.popup.OnNoClick();
    EXPECT_EQ(managers_.calls, (Calls{"popup no", "highlight yard"}));

    managers_.missions.special = "Gold Run";
    Press(ButtonType::RadioButton);
    managers_.calls.clear();
    // Runs the callback handed over with the radio question directly, so no "radio yes" entry
    // appears, whereas OnYesClick logs its own "popup yes" before the action.
    managers_.radio.yes();
    EXPECT_EQ(managers_.calls, (Calls{"special job Gold Run",
                                      "message \"Head back to the yard and hook up to the green zone marked "
                                      "trailer\" 3s fade 1s UI-load"}));
    managers_.calls.clear();
    managers_.radio.no();
    EXPECT_TRUE(managers_.calls.empty());
}

// Takes three cases in turn: no touchscreen shows the key help, a touchscreen with an active
// keyboard gives the toast and the help, and a gamepad adds no help, so the count stays at 1.
TEST_F(ButtonTest, ChangeControlsShowsTheKeysOnAPcAndOnlyExplainsWithAController) {
    managers_.controller.controllerName = "keyboard";
    Press(ButtonType::ChangeControls);
    EXPECT_EQ(managers_.controller.keyboardHelpShown, 1) << "no touchscreen: what the keys do";

    managers_.controller.keyboardHelpShown = 0;
    input_.SetHasTouchScreen(true);
    managers_.controller.controllerActive = true;
    managers_.controller.controllerName = "usb keyboard";
    EXPECT_EQ(Press(ButtonType::ChangeControls),
              (Calls{"toast \"You can only change controls while playing in touch mode!\" 5s"}));
    EXPECT_EQ(managers_.controller.keyboardHelpShown, 1);
    managers_.controller.controllerName = "xbox wireless controller";
    Press(ButtonType::ChangeControls);
    EXPECT_EQ(managers_.controller.keyboardHelpShown, 1);
}

// The handler doesn't act on ResetVehiclePosition, so CallEvent returns false and the tap, which
// depends on a handled action, is left out.
TEST_F(ButtonTest, UnknownActionsAreLoggedWithoutATap) {
    managers_.calls.clear();
    EXPECT_FALSE(Button(ButtonType::ResetVehiclePosition).CallEvent());
    EXPECT_TRUE(managers_.calls.empty());
}

// Calls the handler directly, as Press would fail a handled action whose log doesn't end in a tap.
TEST_F(ButtonTest, HapticTapCanBeTurnedOff) {
    auto& button = Button(ButtonType::NextCameraAngle);
    button.doHapticFeedback = false;
    managers_.calls.clear();
    button.CallEvent();
    EXPECT_EQ(managers_.calls, (Calls{"next camera"}));
}

TEST_F(ButtonTest, AbsentManagersAreSkipped) {
    ScopedInstance<VehicleManagerSeam> noRoster(nullptr);
    ScopedInstance<VehicleManagerScreensSeam> noTrucks(nullptr);
    ScopedInstance<YardDepotManagerScreensSeam> noYard(nullptr);
    ScopedInstance<MissionsManagerScreensSeam> noMissions(nullptr);
    ScopedInstance<IngameRadioMessageManagerSeam> noRadio(nullptr);
    ResetAbsentLog();
    {
        ScopedInstance<RewardAdsManagerScreensSeam> noRewards(nullptr);
        EXPECT_EQ(Press(ButtonType::FreeCash),
                  (Calls{"popup Free Cash / No reward video is available right now. Try again later!"}))
            << "a tap that can reach nothing says so";
    }
    // A known type must still report itself as handled with its managers gone. Only that result is
    // checked, not which calls remain.
    for (ButtonType type :
         {ButtonType::FlipVehicle, ButtonType::SelectTruck1, ButtonType::RepairTrailer,
          ButtonType::UnlinkTrailer, ButtonType::RadioButton, ButtonType::LevelCompletedReward,
          ButtonType::PlayPressedOnTruckWithParam, ButtonType::TruckIconSelect, ButtonType::ToggleSirenWail})
        EXPECT_TRUE(Button(type).CallEvent()) << NameOf(type);
}

// Event types, driven through a real UI button the way a finger would.
class ButtonEventTest : public ButtonTest {
protected:
    // ui_ moves to the newest button, so Tap reaches that one while earlier buttons stay in the
    // world. The tests run a frame after this and before the first pointer event.
    ButtonHandler& OnUiButton(EventType event) {
        GameObject& o = world_.CreateObject("ui button");
        o.AddComponent<ui::UiRect>();
        ui_ = &o.AddComponent<ui::UiButton>();
        auto& handler = o.AddComponent<ButtonHandler>();
        handler.buttonActionType = ButtonType::NextCameraAngle;
        handler.buttonEventType = event;
        handler.doHapticFeedback = false;
        return handler;
    }
    // Down and up with no frame between them, so two taps in a row pass no world time and can
    // count as a double click.
    void Tap() {
        ui_->PointerDown({});
        ui_->PointerUp({}, true);
    }
    int Actions() const {
        return static_cast<int>(std::count(managers_.calls.begin(), managers_.calls.end(), "next camera"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Frame(1.0 / 60.0);
    }
    ui::UiButton* ui_ = nullptr;
};

TEST_F(ButtonEventTest, EachEventTypeActsOnItsOwnMoment) {
    // The counts add up along a row, because the log is cleared once at its start. OnPress reads
    // 1, 1, 2: the first down acts, its up adds nothing, the second tap adds one.
    struct Row {
        EventType event;
        int afterPressDown, afterTap, afterSecondTap;
    };
    const std::vector<Row> table{
        {EventType::OnClick, 0, 1, 2},
        {EventType::OnPress, 1, 1, 2},
        {EventType::OnRelease, 0, 0, 0},
        {EventType::OnDoubleClick, 0, 0, 1},
    };
    for (const Row& row : table) {
        // A new button per row, so a tap from the previous row can't pass for the first half of a
        // double click.
        OnUiButton(row.event);
        Frames(1);
        managers_.calls.clear();
        ui_->PointerDown({});
        EXPECT_EQ(Actions(), row.afterPressDown) << static_cast<int>(row.event);
        ui_->PointerUp({}, true);
        EXPECT_EQ(Actions(), row.afterTap) << static_cast<int>(row.event);
        Tap();
        EXPECT_EQ(Actions(), row.afterSecondTap) << static_cast<int>(row.event);
    }
}

// The action runs in frames and not on the pointer event itself: after the down and three frames
// the count is 3, not 4.
TEST_F(ButtonEventTest, HeldButtonActsEveryFrameUntilReleasedOrDisabled) {
    ButtonHandler& held = OnUiButton(EventType::OnUpdateWhilePressed);
    Frames(1);
    managers_.calls.clear();
    ui_->PointerDown({});
    Frames(3);
    EXPECT_EQ(Actions(), 3);
    ui_->PointerUp({}, false);
    Frames(2);
    EXPECT_EQ(Actions(), 3);

    ui_->PointerDown({});
    Frames(1);
    // No pointer up is sent, so disabling has to end the hold by itself. If the hold survived, the
    // two frames after re-enabling would bring the count to 6 instead of 4.
    held.gameObject().SetActive(false);
    held.gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(Actions(), 4);
}

}  // namespace
}  // namespace hv::core
