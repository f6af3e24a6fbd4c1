/*
 * Drives a real InputManager through the fixture's input state and checks what the game reads from
 * it: menu moves, button edges, steering, acceleration, controller mode, rumble and the bindings
 * file. Most tests follow one pattern: create the manager, set device names, buttons or axes on
 * input_, run a frame, then read. Held input stays set across frames until the test changes it, so
 * later steps in a test often rely on earlier ones. The last two tests need no manager and compare
 * button maps directly.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "controls/bindings_file.h"
#include "controls_fixture.h"

namespace hv::controls {
namespace {

class InputManagerTest : public test::ControlsTest {};

// The five readings are press, held, held, released, pressed again, which gives 1, 0, 0, 0, 1. The
// release has to be seen in a frame of its own for the second press to count as a change.
TEST_F(InputManagerTest, HeldDpadMovesTheMenuOnceAndAgainOnlyAfterAChange) {
    InputManager& m = CreateInput();
    input_.SetJoystickNames({"Xbox Controller"});
    Frame();
    input_.SetButton("pad_dpdown", true);
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        Frame();
        seen.push_back(m.GetMenuNavigation());
        // A second reader in the same frame sees the same answer.
        EXPECT_EQ(m.GetMenuNavigation(), seen.back());
    }
    input_.SetButton("pad_dpdown", false);
    Frame();
    seen.push_back(m.GetMenuNavigation());
    input_.SetButton("pad_dpdown", true);
    Frame();
    seen.push_back(m.GetMenuNavigation());
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f, 1.0f}));
}

// Both frames end with the key down, so comparing the held state from frame to frame would miss
// the second press. The release and press in between must count by themselves.
TEST_F(InputManagerTest, AKeyLetGoAndPressedAgainBetweenFramesIsASecondPress) {
    InputManager& m = CreateInput();
    input_.SetButton("key_c", true);
    Frame();
    EXPECT_TRUE(m.GetButtonDown("btn_top"));
    input_.SetButton("key_c", false);  // a quick double tap of the camera key at a low frame rate
    input_.SetButton("key_c", true);
    Frame();
    EXPECT_TRUE(m.GetButtonDown("btn_top"));
    Frame();
    EXPECT_FALSE(m.GetButtonDown("btn_top"));
}

// One row of held d-pad buttons and stick travel with the menu and steering values expected from
// it. Up gives -1 for the menu and leaves steering at 0.
struct DpadCase {
    bool left, right, up, down;
    float stickX;
    float navigation;  // before the edge: the clamped value
    float steering;
};

TEST_F(InputManagerTest, DpadAndStickCombineForMenusAndSteering) {
    const DpadCase cases[] = {
        {true, true, false, false, 0.0f, 1.0f, 2.0f},  // both: the left value, added for steering
        {true, false, false, false, 0.0f, -1.0f, -1.0f},
        {false, true, false, false, 0.5f, 1.0f, 1.0f},  // stick plus d-pad stops at full lock
        {false, false, true, false, 0.0f, -1.0f, 0.0f},
        {false, false, false, false, -0.4f, -0.4f, -0.4f},
    };
    InputManager& m = CreateInput();
    input_.SetJoystickNames({"Xbox Controller"});
    for (const DpadCase& c : cases) {
        // Sets all four d-pad buttons and the stick in each row, so nothing stays held from the
        // row before.
        input_.SetButton("pad_dpleft", c.left);
        input_.SetButton("pad_dpright", c.right);
        input_.SetButton("pad_dpup", c.up);
        input_.SetButton("pad_dpdown", c.down);
        input_.SetAxis("pad_leftx", c.stickX);
        m.lastMenuNavigation = 99.0f;  // force the edge so the value itself shows
        Frame();
        EXPECT_FLOAT_EQ(m.GetMenuNavigation(), std::clamp(c.navigation, -1.0f, 1.0f));
        EXPECT_FLOAT_EQ(m.GetHorizontalTurn(), std::clamp(c.steering, -1.0f, 1.0f));
    }
}

TEST_F(InputManagerTest, AccelerationFromTriggersFacesAndTouch) {
    InputManager& m = CreateInput();
    input_.SetJoystickNames({"Xbox Controller"});
    input_.SetAxis("pad_righttrigger", 0.6f);
    input_.SetButton("pad_x", true);  // brake face button
    Frame();
    // The face button brakes with a full 1, taken off the trigger's 0.6, which leaves -0.4.
    EXPECT_FLOAT_EQ(m.GetAcceleration(), 0.6f - 1.0f);
    m.SetAxis("Vertical_TouchInput", 0.25f);  // touch wins while it is not zero
    EXPECT_FLOAT_EQ(m.GetAcceleration(), 0.25f);
    m.SetAxis("Vertical_TouchInput", 0.0f);
    // Setting the touch axis to zero hands control back to the pad, which is still held as before.
    EXPECT_FLOAT_EQ(m.GetAcceleration(), -0.4f);
    EXPECT_EQ(m.inputExtra.size(), 1u);  // one entry per injected name
}

// Logical names written straight into the input state are read without a joystick or a platform
// button, so a script can drive the game in the same way on any layout.
TEST_F(InputManagerTest, ScriptedLogicalNamesDriveWithoutAnyDevice) {
    InputManager& m = CreateInput();
    input_.SetAxis("right_trigger", 1.0f);
    input_.SetAxis("left_analog_horizontal", -0.5f);
    input_.SetButton("btn_top", true);
    Frame();
    EXPECT_FLOAT_EQ(m.GetAcceleration(), 1.0f);
    EXPECT_FLOAT_EQ(m.GetHorizontalTurn(), -0.5f);
    EXPECT_TRUE(m.GetButtonDown("btn_top"));
    EXPECT_TRUE(m.GetTopButton());  // the same edge, not consumed by the first read
    Frame();
    EXPECT_FALSE(m.GetTopButton());
}

struct StickCase {
    float raw;
    float deadZone;
    float sensitivity;
    float steering;
};

// Beyond the dead zone the travel is stretched to the full range, then multiplied by the
// sensitivity and held to lock. With a zone of 0.2, a raw 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5;
// with no zone and a sensitivity of 2, a raw 0.8 gives 1.6, held to 1.
TEST_F(InputManagerTest, DeadZoneAndSensitivityShapeTheStick) {
    const StickCase cases[] = {
        {0.1f, 0.2f, 1.0f, 0.0f},    // inside the dead zone
        {0.6f, 0.2f, 1.0f, 0.5f},    // rescaled beyond it
        {-1.0f, 0.2f, 1.0f, -1.0f},  // full travel still reaches full lock
        {0.3f, 0.0f, 2.0f, 0.6f},
        {0.8f, 0.0f, 2.0f, 1.0f},  // sensitivity never passes full lock
        {0.4f, 0.0f, 0.5f, 0.2f},
        {0.5f, 5.0f, 99.0f, 1.0f},  // out-of-range settings are bounded (0.9 zone, 3x)
    };
    InputManager& m = CreateInput();
    input_.SetJoystickNames({"Xbox Controller"});
    for (const StickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " dz " << c.deadZone << " x" << c.sensitivity);
        ControlSettings s;
        s.deadZone = c.deadZone;
        s.steerSensitivity = c.sensitivity;
        m.SetControlSettings(s);
        input_.SetAxis("pad_leftx", c.raw);
        Frame();
        // Only the last row gets here. The limits are applied when settings are handed over, so
        // Settings() returns the bounded values and not the 5 and 99 passed in.
        if (c.deadZone > ControlSettings::kMaxDeadZone) {
            EXPECT_FLOAT_EQ(m.Settings().deadZone, ControlSettings::kMaxDeadZone);
            EXPECT_FLOAT_EQ(m.Settings().steerSensitivity, ControlSettings::kMaxSensitivity);
            EXPECT_FLOAT_EQ(m.GetHorizontalTurn(), 0.0f);  // 0.5 is inside a 0.9 zone
        } else {
            EXPECT_NEAR(m.GetHorizontalTurn(), c.steering, 1e-5f);
        }
    }
    // Touch steering is the player's finger: neither setting touches it.
    m.SetAxis("Horizontal_TouchInput", 0.3f);
    // The last row's 0.9 zone and 3x sensitivity are still in force; a shaped 0.3 would fall
    // inside the zone and read 0.
    EXPECT_FLOAT_EQ(m.GetHorizontalTurn(), 0.3f);
}

// Available means that a controller is connected, active means that it drives the game. Connecting
// a pad alone gives just the first.
TEST_F(InputManagerTest, ControllerModeTurnsOnWithUseAndOffOnTouchOrUnplug) {
    InputManager& m = CreateInput();
    input_.SetJoystickNames({"Xbox Controller"});
    Frame();
    EXPECT_TRUE(m.IsControllerAvailable());
    EXPECT_FALSE(m.IsControllerActive());

    // Triggers, back and start alone never switch to controller mode.
    input_.SetAxis("pad_righttrigger", 1.0f);
    input_.SetButton("pad_back", true);
    input_.SetButton("pad_start", true);
    Frames(2);
    EXPECT_FALSE(m.IsControllerActive());

    input_.SetButton("pad_a", true);
    Frame();
    EXPECT_TRUE(m.IsControllerActive());
    EXPECT_EQ(bridge_.toasts.back(), "Now using xbox controller for game input!");

    // pad_a is still held here, so a touch beats a pad in use within the same frame.
    input_.touches().push_back({});
    Frame();
    EXPECT_FALSE(m.IsControllerActive());
    EXPECT_EQ(bridge_.toasts.back(), "Now using touch for game input!");

    // No new press is needed: pad_a has been down all along and takes over again once the touch is
    // gone.
    input_.touches().clear();
    Frame();
    EXPECT_TRUE(m.IsControllerActive());
    input_.SetJoystickNames({});  // unplugged
    Frame();
    EXPECT_FALSE(m.IsControllerAvailable());
    EXPECT_FALSE(m.IsControllerActive());
    EXPECT_EQ(bridge_.toasts.back(), "Controller disconnected! Now using touch for game input!");
}

// The list is rebuilt from the names and the main controller is taken from its front, so the Sony
// pad at slot 0 leads although the Logitech was there first.
TEST_F(InputManagerTest, HotPlugRebuildsTheListAndTheFirstNamedPadLeads) {
    InputManager& m = CreateInput();
    input_.SetJoystickNames({"Logitech Dual Action"});
    Frame();
    EXPECT_EQ(m.mainController.type, ButtonMapType::Default);
    input_.SetJoystickNames({"PS4 PlayStation Controller", "Logitech Dual Action"});  // a swap at slot 0
    Frame();
    ASSERT_EQ(m.connectedControllers.size(), 2u);
    EXPECT_EQ(m.mainController.type, ButtonMapType::Sony);
    input_.SetJoystickNames({"Generic USB Keyboard"});  // a keyboard seen as a pad shows the key help
    Frame();
    // Compares the whole list of titles, so the two earlier device lists must not have opened a
    // popup either.
    EXPECT_EQ(popups_.titles, (std::vector<std::string>{InputManager::kKeyboardHelpTitle}));
}

TEST_F(InputManagerTest, DesktopKeyboardIsAControllerThatAPadOutranks) {
    InputManager& m = CreateInput(/*keyboardIsController=*/true);
    Frame();
    EXPECT_TRUE(m.IsControllerAvailable());
    EXPECT_EQ(m.ActiveColumn(), LayoutColumn::Keyboard);
    input_.SetButton("key_w", true);
    Frame();
    EXPECT_TRUE(m.IsControllerActive());  // the touch interface goes away while typing
    EXPECT_FLOAT_EQ(m.GetAcceleration(), 1.0f);

    input_.SetJoystickNames({"Xbox Controller"});
    Frame();
    EXPECT_EQ(m.ActiveColumn(), LayoutColumn::Xbox);
    // key_w has been held since before the pad was connected.
    EXPECT_FLOAT_EQ(m.GetAcceleration(), 1.0f);  // the keyboard still drives beside the pad
    EXPECT_TRUE(popups_.titles.empty());         // the desktop keyboard is no surprise
}

// The handler records the strength of each rumble that gets through. Of the three calls just the
// 0.5 one may arrive: the first has no controller, the last has the option off.
TEST_F(InputManagerTest, RumbleOnlyWhileAPadDrivesAndTheOptionIsOn) {
    std::vector<float> rumbles;
    input_.SetRumbleHandler([&](float low, float, int) { rumbles.push_back(low); });
    InputManager& m = CreateInput();
    m.Rumble(1.0f, 100);  // no controller
    input_.SetJoystickNames({"Xbox Controller"});
    // A connected pad is not enough for rumble; holding pad_a is what turns controller mode on.
    input_.SetButton("pad_a", true);
    Frames(2);
    m.Rumble(0.5f, 100);
    // Edits a copy of the current settings, so the others keep their values when it is handed
    // back.
    ControlSettings off = m.Settings();
    off.isRumbleEnabled = false;
    m.SetControlSettings(off);
    m.Rumble(1.0f, 100);
    EXPECT_EQ(rumbles, (std::vector<float>{0.5f}));
}

// Unlike btn_top in the scripted test, btn_turbo is not in the button map, so holding it in the
// input state has no effect.
TEST_F(InputManagerTest, UnknownInputsReadZero) {
    InputManager& m = CreateInput();
    input_.SetButton("btn_turbo", true);
    Frame();
    EXPECT_EQ(m.GetControllerInputValue("btn_turbo"), 0.0f);
    EXPECT_FALSE(m.GetButtonDown("btn_turbo"));
}

// The file and the built-in table must stay equal, so a change to one has to be made in the other
// too.
TEST(BindingsFile, TheShippedFileIsTheBuiltInTable) {
    EXPECT_EQ(LoadShippedButtonMap(BindingsFile(HAULVANE_CONTENT_DIR)), DefaultButtonMap());
}

// Merging works column by column: btn_top takes its new keyboard key although its xbox column is
// refused. The four problems are that column, the unknown btn_turbo, the entry without a name, and
// the number among the dpad_up keys.
TEST(BindingsFile, BadEntriesKeepTheBuiltInLayout) {
    const auto json = nlohmann::json::parse(R"({"bindings": [
        {"name": "btn_top", "keyboard": {"type": "Key", "keys": ["key_v"]}, "xbox": {"type": "Button"}},
        {"name": "btn_turbo", "keyboard": {"type": "Key", "keys": ["key_t"]}},
        {"keyboard": {"type": "Key"}},
        {"name": "dpad_up", "keyboard": {"type": "Key", "keys": [3]}}]})");
    std::vector<std::string> problems;
    const ButtonMap map = MergeButtonMap(DefaultButtonMap(), json, problems);
    const ButtonMap defaults = DefaultButtonMap();
    EXPECT_EQ(FindMapping(map, "btn_top")->Column(LayoutColumn::Keyboard).keys,
              std::vector<std::string>{"key_v"});
    EXPECT_EQ(FindMapping(map, "btn_top")->Column(LayoutColumn::Xbox),
              FindMapping(defaults, "btn_top")->Column(LayoutColumn::Xbox));
    EXPECT_EQ(*FindMapping(map, "dpad_up"), *FindMapping(defaults, "dpad_up"));
    // An unknown name is reported, not added, so the map keeps its size.
    EXPECT_EQ(map.size(), defaults.size());
    EXPECT_EQ(problems.size(), 4u);
    // A path that cannot be read gives the built-in table, so the game still has a full layout.
    EXPECT_EQ(LoadShippedButtonMap("/nonexistent/bindings.json"), defaults);
}

}  // namespace
}  // namespace hv::controls
