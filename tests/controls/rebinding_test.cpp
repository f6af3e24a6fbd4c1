/*
 * Checks that control bindings and options carry over from one InputManager to the next through
 * the stored preferences, and that damaged stored values give way to usable ones without being
 * erased. The tests change bindings through a manager or write raw values into prefs_, then read
 * the result back from that manager, from a second one made by Relaunch, or through
 * LoadControlSettings. Simulated keys and axes are set on input_ and followed by a frame before
 * the manager is asked about them.
 */
#include <gtest/gtest.h>

#include "controls_fixture.h"

namespace hv::controls {
namespace {

class RebindingTest : public test::ControlsTest {
protected:
    // A second manager, as on the next launch, reading what the first one stored.
    InputManager& Relaunch() {
        // prefs_ is left alone, which is how the new manager finds the old one's bindings.
        // References to the earlier manager are not used after this call.
        world_.Clear();
        Frame();
        return CreateInput();
    }
};

TEST_F(RebindingTest, ARebindIsSavedAndRestoredOnTheNextLaunch) {
    InputManager& first = CreateInput();
    first.Rebind("btn_top", LayoutColumn::Keyboard, {InputType::Key, {"key_v"}, {}});
    first.Rebind("left_analog_horizontal", LayoutColumn::Xbox, {InputType::Axis, {}, {"-pad_rightx"}});

    InputManager& second = Relaunch();
    input_.SetButton("key_v", true);
    Frame();
    EXPECT_TRUE(second.GetTopButton());
    input_.SetButton("key_c", true);  // the old key no longer changes the camera
    // key_v is still down from the check above, so it has to be released or the new binding would
    // keep the value from reading zero.
    input_.SetButton("key_v", false);
    Frames(2);
    EXPECT_EQ(second.GetControllerInputValue("btn_top"), 0.0f);

    // The controller's name moves the active layout from the Keyboard column to the Xbox one, so
    // btn_top now answers with its Xbox layout although its keyboard one was rebound.
    input_.SetJoystickNames({"Xbox Controller"});
    input_.SetAxis("pad_rightx", 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(second.GetControllerInputValue("left_analog_horizontal"), -0.5f);  // inverted axis
    // Columns that were not rebound keep the shipped layout.
    EXPECT_EQ(*second.ActiveLayout("btn_top"),
              FindMapping(DefaultButtonMap(), "btn_top")->Column(LayoutColumn::Xbox));
}

TEST_F(RebindingTest, CaptureTakesTheNextButtonAndEscapeCancels) {
    InputManager& m = CreateInput();
    m.BeginRebindCapture("left_bumper", LayoutColumn::Keyboard);
    input_.SetButton("mouse_left", true);  // clicking the menu is not a binding
    Frame();
    EXPECT_TRUE(m.IsCapturingRebind());
    // mouse_left is still down here, and the capture must end up with key_b alone.
    input_.SetButton("key_b", true);
    Frame();
    EXPECT_FALSE(m.IsCapturingRebind());
    EXPECT_EQ(m.ActiveLayout("left_bumper")->keys, std::vector<std::string>{"key_b"});

    m.BeginRebindCapture("btn_top", LayoutColumn::Keyboard);
    input_.SetButton("key_escape", true);
    Frame();
    EXPECT_FALSE(m.IsCapturingRebind());
    EXPECT_EQ(m.ActiveLayout("btn_top")->keys, std::vector<std::string>{"key_c"});

    // left_bumper is still on key_b, so matching the defaults shows the reset took effect. The
    // stored entry is removed, not overwritten with the defaults.
    m.ResetBindings();
    EXPECT_FALSE(prefs_.HasKey(kBindingsKey));
    EXPECT_EQ(m.ActiveButtonMap(), DefaultButtonMap());
}

TEST_F(RebindingTest, UnreadableStoredBindingsAreKeptAndTheDefaultsUsed) {
    prefs_.SetString(kBindingsKey, "{not json");
    InputManager& m = CreateInput();
    EXPECT_EQ(m.ActiveButtonMap(), DefaultButtonMap());
    EXPECT_EQ(prefs_.GetString(kBindingsKey), "{not json");

    // One bad layout among good ones costs only that layout.
    prefs_.SetString(kBindingsKey,
                     R"({"btn_top": {"keyboard": {"type": "Key", "keys": ["key_v"]}, "xbox": {"type": 7}},
                         "btn_turbo": {"keyboard": {"type": "Key", "keys": ["key_t"]}}})");
    // The xbox type is a number where a name belongs, so that column falls back to its default
    // while the keyboard one beside it loads key_v.
    InputManager& next = Relaunch();
    EXPECT_EQ(FindMapping(next.ActiveButtonMap(), "btn_top")->Column(LayoutColumn::Keyboard).keys,
              std::vector<std::string>{"key_v"});
    EXPECT_EQ(FindMapping(next.ActiveButtonMap(), "btn_top")->Column(LayoutColumn::Xbox),
              FindMapping(DefaultButtonMap(), "btn_top")->Column(LayoutColumn::Xbox));
}

TEST_F(RebindingTest, ControlOptionsRoundTripAndBadStoredValuesAreBounded) {
    InputManager& m = CreateInput();
    ControlSettings s;
    s.steerSensitivity = 1.5f;
    s.deadZone = 0.2f;
    s.isRumbleEnabled = false;
    m.SetControlSettings(s);
    EXPECT_EQ(LoadControlSettings(prefs_).steerSensitivity, 1.5f);

    // 1.5 was saved just before, so reading 1.0 shows the fallback for text in place of a number.
    // Numbers out of range are clamped instead: -3 becomes 0 and 500 becomes kMaxFov.
    prefs_.SetString(kSteerSensitivityKey, "fast");
    prefs_.SetFloat(kDeadZoneKey, -3.0f);
    prefs_.SetFloat(kCameraFovKey, 500.0f);
    const ControlSettings loaded = LoadControlSettings(prefs_);
    EXPECT_EQ(loaded.steerSensitivity, 1.0f);
    EXPECT_EQ(loaded.deadZone, 0.0f);
    EXPECT_EQ(loaded.cameraFieldOfView, ControlSettings::kMaxFov);
    EXPECT_FALSE(loaded.isRumbleEnabled);
    EXPECT_EQ(prefs_.GetString(kSteerSensitivityKey), "fast");  // left for the player to change
}

}  // namespace
}  // namespace hv::controls
