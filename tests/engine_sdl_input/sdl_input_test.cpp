/*
 * Checks how SDL events become the named buttons, axes and touches that game code reads from
 * InputState. Tests build raw SDL events and dispatch them through the hub; NextFrame then has the
 * input system apply what has gathered and starts a new input frame, after which the state is
 * checked. Several events may fall between two frames, and many of the checks concern what must
 * survive that. The last test takes its events from SDL's own queue through a virtual controller
 * instead.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input_state.h"
#include "engine/render/ui_frame.h"
#include "engine/sdl/sdl_event_hub.h"
#include "engine/sdl_input/sdl_input_names.h"
#include "engine/sdl_input/sdl_input_system.h"

namespace hv::sdl_input {
namespace {

using Phase = InputState::Touch::Phase;

// SDL input with a 1000x500 drawable; events go through the hub as the platform's pump sends them.
struct SdlInputFixture : ::testing::Test {
    InputState input;
    UiFrame frame;
    ScopedInstance<UiFrame> frameInstance{&frame};
    // Declared last, so it is destroyed first, while the InputState it points to and the frame
    // still exist.
    std::unique_ptr<SdlInputSystem> system;

    void SetUp() override {
        // The height of 500 is what turns SDL's y, counted from the top, into touch positions
        // counted from the bottom.
        frame.SetScreenSize({1000, 500});
        system = std::make_unique<SdlInputSystem>(&input);
    }
    void Send(SDL_Event e) { sdl::DispatchEvent(e); }
    void NextFrame() {
        // Events sent since the last call take effect here, before BeginFrame, so a press sent
        // before NextFrame reads as down in the frame it starts.
        system->ApplyPending();
        input.BeginFrame();
    }
    static SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that matches the type.
        // Motion also reports the left button as held, which makes it a drag.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
};

TEST(SdlInputNames, FollowTheDocumentedScheme) {
    EXPECT_EQ(KeyName(SDL_SCANCODE_A), "key_a");
    EXPECT_EQ(KeyName(SDL_SCANCODE_LSHIFT), "key_left_shift");
    EXPECT_EQ(KeyName(SDL_SCANCODE_RETURN), "key_return");
    EXPECT_EQ(PadButtonName(SDL_CONTROLLER_BUTTON_A), "pad_a");
    // Pad names take SDL's own controller strings, such as "dpleft" and "righttrigger", after the
    // "pad_" prefix.
    EXPECT_EQ(PadButtonName(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "pad_dpleft");
    EXPECT_EQ(PadAxisName(SDL_CONTROLLER_AXIS_LEFTX), "pad_leftx");
    EXPECT_EQ(PadAxisName(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "pad_righttrigger");
}

TEST(SdlInputNames, SticksHaveADeadZoneAndTriggersStayPositive) {
    EXPECT_EQ(NormalizeAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), 0.0f);  // a resting stick's drift
    EXPECT_FLOAT_EQ(NormalizeAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1.0f);
    // The negative end reaches one step further than the positive one; dividing by 32767 alone
    // would give about -1.00003.
    EXPECT_FLOAT_EQ(NormalizeAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1.0f);
    // 8000 is about 0.24 of full travel and counts, while the 3000 above, about 0.09, falls in the
    // dead zone.
    EXPECT_GT(NormalizeAxis(SDL_CONTROLLER_AXIS_LEFTY, 8000), 0.0f);
    EXPECT_FLOAT_EQ(NormalizeAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), 1.0f);
    EXPECT_EQ(NormalizeAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -5), 0.0f);
}

TEST_F(SdlInputFixture, KeysBecomeNamedButtonsWithEdges) {
    Send(Key(SDL_SCANCODE_W, true));
    NextFrame();
    EXPECT_TRUE(input.GetButtonDown("key_w"));
    EXPECT_EQ(input.lastDeviceKind(), "keyboard");
    Send(Key(SDL_SCANCODE_W, true, true));  // auto-repeat is not a new press
    NextFrame();
    EXPECT_TRUE(input.GetButton("key_w"));
    EXPECT_FALSE(input.GetButtonDown("key_w"));
    // Tapped between two frames: still seen for one frame.
    Send(Key(SDL_SCANCODE_Q, true));
    Send(Key(SDL_SCANCODE_Q, false));
    NextFrame();
    // The release must not cancel the press before a frame has seen it; it takes effect in the
    // following frame.
    EXPECT_TRUE(input.GetButtonDown("key_q"));
    NextFrame();
    EXPECT_FALSE(input.GetButton("key_q"));
    // Held, let go and pressed again between two frames: a second press, not lost.
    Send(Key(SDL_SCANCODE_C, true));
    NextFrame();
    Send(Key(SDL_SCANCODE_C, false));
    Send(Key(SDL_SCANCODE_C, true));
    NextFrame();
    EXPECT_TRUE(input.GetButton("key_c"));
    // Comparing only the held state at the end of each frame would miss this, as the key is down
    // in both.
    EXPECT_TRUE(input.GetButtonDown("key_c"));
    NextFrame();
    EXPECT_FALSE(input.GetButtonDown("key_c"));
}

TEST_F(SdlInputFixture, MouseActsAsOneFingerFromTheBottomLeft) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    NextFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].id, 0);
    EXPECT_EQ(input.touches()[0].phase, Phase::Began);
    // 50 from the top of a 500 high screen is 500 - 50 = 450 from the bottom.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(100, 450));
    EXPECT_TRUE(input.GetButtonDown("mouse_left"));

    NextFrame();
    EXPECT_EQ(input.touches()[0].phase, Phase::Stationary);
    Send(Mouse(SDL_MOUSEMOTION, 300, 100));
    NextFrame();
    EXPECT_EQ(input.touches()[0].phase, Phase::Moved);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(300, 400));
    // The same event gives the touch y = 400 but leaves this axis at 100.
    EXPECT_FLOAT_EQ(input.GetAxis("mouse_y"), 100.0f);  // the pointer axes count from the top

    Send(Mouse(SDL_MOUSEBUTTONUP, 300, 100));
    NextFrame();
    // A lifted touch stays listed for one frame as Ended, so readers can react before it
    // disappears.
    EXPECT_EQ(input.touches()[0].phase, Phase::Ended);
    NextFrame();
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputFixture, FingersGetSmallIdsAndNormalisedPositionsScaleToPixels) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    // SDL's finger ids can be large; the game sees 1 here, since 0 is the id the mouse uses.
    down.tfinger.fingerId = 987654321;
    down.tfinger.x = 0.5f;
    down.tfinger.y = 0.25f;
    Send(down);
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    Send(up);  // down and up within one frame: seen as Began, then Ended
    NextFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].id, 1);
    // x is 0.5 * 1000 = 500, and y is (1 - 0.25) * 500 = 375 after the flip.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(500, 375));
    EXPECT_EQ(input.touches()[0].phase, Phase::Ended);
    EXPECT_EQ(input.lastDeviceKind(), "touch");
}

TEST_F(SdlInputFixture, ControllerEventsFromUnknownPadsAreIgnored) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    // No device with this id was ever announced to the system, so its button must not reach the
    // state.
    e.cbutton.which = 42;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Send(e);
    NextFrame();
    EXPECT_FALSE(input.GetButton("pad_a"));
}

TEST_F(SdlInputFixture, VirtualControllerHotPlugsAndFeedsNamedInputs) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joystick support: " << SDL_GetError();
    auto pump = [&] {
        SDL_Event e;
        // The update turns the virtual pad's state into events, which must be queued and drained
        // before NextFrame can apply them.
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) sdl::DispatchEvent(e);
        NextFrame();
    };
    // Delivers the event that announces the pad; button and axis events sent before it would come
    // from an unknown device.
    pump();
    ASSERT_EQ(system->ControllerNames().size(), 1u);
    // The test needs a handle of its own to set the virtual inputs, and closes it before detaching
    // the device.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    EXPECT_TRUE(input.GetButtonDown("pad_a"));
    EXPECT_FLOAT_EQ(input.GetAxis("pad_leftx"), 1.0f);
    EXPECT_EQ(input.lastDeviceKind(), "controller");
    system->Rumble(1.0f, 0.5f, 100);  // a pad without motors ignores it

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_TRUE(system->ControllerNames().empty());
    EXPECT_FALSE(input.GetButton("pad_a"));  // an unplugged pad lets go of what it held
    EXPECT_EQ(input.GetAxis("pad_leftx"), 0.0f);
}

}  // namespace
}  // namespace hv::sdl_input
