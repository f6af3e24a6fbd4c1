/*
 * Checks the path from a device name to logical inputs: the name picks a controller family, the
 * family picks a column of the button map, and that column decides which platform buttons feed a
 * logical name. The first test calls DescribeController on its own. The other two go through a
 * manager from CreateInput, write device names, buttons and axes into the fixture's input_, and
 * run frames before reading values back.
 */
#include <gtest/gtest.h>

#include "controls/controller_family.h"
#include "controls_fixture.h"

namespace hv::controls {
namespace {

// The flags are kept apart from the family because they vary within it: both NVIDIA rows are Xbox,
// yet just the v01.03 one has flipped triggers, and the PS4 pad is Sony without being a DS3.
struct FamilyCase {
    const char* deviceName;
    ButtonMapType family;
    bool triggersFlipped;
    bool ds3;
};

TEST(ControllerFamily, DeviceNamesPickTheirFamilyFirstMatchWins) {
    const FamilyCase cases[] = {
        {"Xbox 360 Controller", ButtonMapType::Xbox, true, false},
        {"XBOX WIRELESS CONTROLLER", ButtonMapType::Xbox, true, false},  // names are lower-cased first
        {"Generic X-Box pad", ButtonMapType::Xbox, true, false},
        {"OnLive Wireless Controller", ButtonMapType::Xbox, true, false},
        {"NVIDIA Controller v01.03", ButtonMapType::Xbox, true, false},
        {"NVIDIA Shield", ButtonMapType::Xbox, false, false},
        {"Madcatz GamePad", ButtonMapType::Xbox, false, false},
        {"Sony PLAYSTATION(R)3 Controller", ButtonMapType::Sony, false, true},
        {"PlayStation3 pad", ButtonMapType::Sony, false, true},
        {"MotioninJoy Virtual Game Controller", ButtonMapType::Sony, false, true},
        {"PS4 Controller playstation", ButtonMapType::Sony, false, false},
        {"Amazon Fire Game Controller", ButtonMapType::Amazon, false, false},
        {"Amazon Xbox-style pad", ButtonMapType::Xbox, true, false},  // the Xbox row is tested first
        {"Logitech Dual Action", ButtonMapType::Default, false, false},
        {"", ButtonMapType::Default, false, false},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.deviceName);
        const ControllerData data = DescribeController(c.deviceName);
        EXPECT_EQ(data.type, c.family);
        EXPECT_EQ(data.isTriggersFlipped, c.triggersFlipped);
        EXPECT_EQ(data.isDs3, c.ds3);
        // The whole device name is kept in lower case, not just the part that matched: "NVIDIA
        // Shield" becomes "nvidia shield".
        EXPECT_EQ(data.refName, ToLower(c.deviceName));
    }
}

// Each family, with one pad connected and one platform button held, reads the logical input it should.
struct LayoutCase {
    const char* deviceName;  // empty: no controller, the keyboard columns
    const char* platformButton;
    const char* logicalName;
};

class FamilyLayoutTest : public test::ControlsTest {};

// One manager serves the whole table, so each row has to undo its own input before the next one
// begins.
TEST_F(FamilyLayoutTest, EachFamilysButtonsReadTheirLogicalNames) {
    const LayoutCase cases[] = {
        {"", "key_c", "btn_top"},
        {"", "key_e", "btn_right"},
        {"", "key_q", "right_bumper"},
        {"", "key_left_shift", "left_bumper"},
        {"", "key_escape", "btn_select"},
        {"", "key_return", "btn_start"},
        {"", "key_w", "dpad_up"},
        {"", "key_down", "dpad_down"},
        {"", "key_a", "dpad_left"},
        {"", "key_right", "dpad_right"},
        {"Xbox One Controller", "pad_y", "btn_top"},
        {"Xbox One Controller", "pad_b", "btn_right"},
        {"Xbox One Controller", "pad_a", "btn_bottom"},
        {"Xbox One Controller", "pad_x", "btn_left"},
        {"Xbox One Controller", "pad_back", "btn_select"},
        {"Xbox One Controller", "pad_rightshoulder", "right_bumper"},
        {"Xbox One Controller", "pad_dpleft", "dpad_left"},
        {"PS4 PlayStation Controller", "pad_start", "btn_start"},
        {"PS4 PlayStation Controller", "pad_leftshoulder", "left_bumper"},
        {"Sony PLAYSTATION(R)3 Controller", "pad_guide", "btn_select"},
        {"Amazon Fire Game Controller", "key_ac_back", "btn_select"},
        {"Amazon Fire Game Controller", "key_menu", "btn_start"},
        {"Amazon Fire Game Controller", "pad_dpdown", "dpad_down"},
        {"Logitech Dual Action", "pad_y", "btn_top"},
        {"Logitech Dual Action", "pad_dpup", "dpad_up"},
    };
    controls::InputManager& manager = CreateInput();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(c.deviceName) + " / " + c.platformButton);
        input_.Clear();
        if (*c.deviceName != '\0')
            input_.SetJoystickNames({c.deviceName});
        else
            input_.SetJoystickNames({});
        // Lets the manager take in the new device list before the button goes down, so the press
        // is read through this row's column.
        Frame();
        input_.SetButton(c.platformButton, true);
        Frame();
        // Reads the full set of logical names, so a platform button that also feeds a second input
        // fails: pad_y on the Xbox pad must give btn_top 1 and the others 0.
        for (const std::string& name : LogicalInputNames())
            EXPECT_EQ(manager.GetControllerInputValue(name), name == c.logicalName ? 1.0f : 0.0f) << name;
        input_.SetButton(c.platformButton, false);
        Frame();
    }
}

TEST_F(FamilyLayoutTest, ADs3ReadsItsOwnListsButTheSonyInputType) {
    ButtonMap map = DefaultButtonMap();
    // A Sony column read by axes and a DS3 column whose own type says keys: the DS3 takes the Sony type.
    ButtonMapping& top = *FindMapping(map, "btn_top");
    top.Column(LayoutColumn::Sony) = {InputType::Axis, {}, {"pad_righty"}};
    // The values tell the readings apart: the DS3's own Key type would give 1 from the held pad_y,
    // the Sony lists would give 0 from the untouched pad_righty, and the Sony type with the DS3
    // lists gives 0.75.
    top.Column(LayoutColumn::SonyDS3) = {InputType::Key, {"pad_y"}, {"pad_rightx"}};
    controls::InputManager& manager = CreateInput();
    manager.shippedButtonMap = map;
    manager.ResetBindings();
    input_.SetJoystickNames({"PLAYSTATION(R)3 Controller"});
    input_.SetButton("pad_y", true);
    input_.SetAxis("pad_rightx", 0.75f);
    Frames(2);
    EXPECT_FLOAT_EQ(manager.GetControllerInputValue("btn_top"), 0.75f);
}

}  // namespace
}  // namespace hv::controls
