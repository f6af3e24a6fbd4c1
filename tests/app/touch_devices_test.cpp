// Fingers from SDL's touch events reach the on-screen pedals through the interface: two fingers drive
// and steer at once, and a window that loses focus or a mouse button released outside the window lets
// every control go.
#include <gtest/gtest.h>

#if defined(HAULVANE_HAS_SDL_INPUT)
#include <limits>

#include <SDL.h>

#include "controls/input_manager.h"
#include "controls/touch/pedal_button.h"
#include "controls/touch/touch_axes.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/ui_frame.h"
#include "engine/sdl/sdl_event_hub.h"
#include "engine/sdl_input/sdl_input_system.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_system.h"

namespace hv {
namespace {

using controls::kTouchSteerAxis;
using controls::kTouchThrottleAxis;
using controls::PedalType;

// Plays SDL events into a small world holding two pedals and reads the result back as InputManager
// axes. An event takes effect in two steps: DispatchEvent hands it over, then Frame lets the
// systems and pedals act on it, so an axis is read only after a Frame.
class TouchDevices : public ::testing::Test {
protected:
    TouchDevices() {
        frame_.SetScreenSize({1280, 720});
        sdl_ = std::make_unique<sdl_input::SdlInputSystem>(&input_);
        world_.AddSystem(sdl_.get());
        world_.AddSystem(&ui_);
        GameObject& inputObject = world_.CreateObject("InputManager");
        manager_ = &inputObject.AddComponent<controls::InputManager>();
        GameObject& canvas = world_.CreateObject("canvas");
        canvas.AddComponent<ui::UiCanvas>();
        Pedal(canvas, PedalType::Accelerator, {1100, 500});
        Pedal(canvas, PedalType::LeftTurn, {30, 560});
        world_.Frame(1.0 / 60.0);  // laid out
    }
    // The world was given plain pointers to both systems. Its objects go first, while the systems
    // are still registered, and the systems are then taken out before the members holding them are
    // destroyed.
    ~TouchDevices() override {
        world_.Clear();
        world_.RemoveSystem(&ui_);
        world_.RemoveSystem(sdl_.get());
    }
    // The pedal is 130 by 180 pixels with its top left corner at the given point. The accelerator
    // at (1100, 500) therefore covers x 1100 to 1230 and y 500 to 680, which holds the tests'
    // touch at (1160, 600).
    void Pedal(GameObject& canvas, PedalType type, glm::vec2 at) {
        GameObject& o = world_.CreateObject("pedal", &canvas.transform());
        o.AddComponent<ui::UiRect>().placement = ui::RectPlacement::At(ui::Anchor::TopLeft, {130, 180}, at);
        o.AddComponent<ui::UiImage>();
        o.AddComponent<controls::PedalButton>().buttonType = static_cast<int>(type);
    }
    // SDL gives finger positions as fractions of the window, so pixels are divided by the screen
    // size set in the constructor: (1160, 600) becomes about (0.906, 0.833). Change both places
    // together.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 1280.0f;
        e.tfinger.y = y / 720.0f;
        return e;
    }
    void Frame() { world_.Frame(1.0 / 60.0); }
    float Throttle() const { return manager_->GetAxis(kTouchThrottleAxis); }
    float Steer() const { return manager_->GetAxis(kTouchSteerAxis); }

    MemoryPreferenceStore prefs_;
    // Each scope is declared after the object it points to, so it is destroyed before that object.
    ScopedInstance<PreferenceStore> prefsScope_{&prefs_};
    InputState input_;
    ScopedInstance<InputState> inputScope_{&input_};
    UiFrame frame_;
    ScopedInstance<UiFrame> frameScope_{&frame_};
    std::unique_ptr<sdl_input::SdlInputSystem> sdl_;
    ui::UiSystem ui_;
    World world_;
    controls::InputManager* manager_ = nullptr;
};

TEST_F(TouchDevices, TwoFingersThrottleAndSteerAtOnceAndLiftOneByOne) {
    sdl::DispatchEvent(Finger(SDL_FINGERDOWN, 11, 1160, 600));
    sdl::DispatchEvent(Finger(SDL_FINGERDOWN, 12, 90, 640));
    Frame();
    EXPECT_EQ(Throttle(), 1.0f);
    EXPECT_EQ(Steer(), -1.0f);
    sdl::DispatchEvent(Finger(SDL_FINGERMOTION, 12, 100, 650));  // a thumb rolls on its button
    // Only finger 11 lifts, so the throttle must drop while finger 12 still holds the steering at
    // -1.
    sdl::DispatchEvent(Finger(SDL_FINGERUP, 11, 1160, 600));
    Frame();
    EXPECT_EQ(Throttle(), 0.0f);
    EXPECT_EQ(Steer(), -1.0f);
    // Lifted past the window's edge: still the end of the touch.
    sdl::DispatchEvent(Finger(SDL_FINGERUP, 12, -300, 900));
    Frame();
    EXPECT_EQ(Steer(), 0.0f);
    // The ended touch may stay listed for this frame or be gone already; both are accepted. The
    // empty check comes first because front() on an empty list is undefined.
    EXPECT_TRUE(input_.touches().empty() ||
                input_.touches().front().phase == InputState::Touch::Phase::Ended);
}

// No finger-up event is sent here, so the focus event alone has to release both pedals.
TEST_F(TouchDevices, LosingFocusLetsEveryFingerGo) {
    sdl::DispatchEvent(Finger(SDL_FINGERDOWN, 21, 1160, 600));
    sdl::DispatchEvent(Finger(SDL_FINGERDOWN, 22, 90, 640));
    Frame();
    ASSERT_EQ(Throttle(), 1.0f);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl::DispatchEvent(focus);
    Frame();
    EXPECT_EQ(Throttle(), 0.0f);
    EXPECT_EQ(Steer(), 0.0f);
}

TEST_F(TouchDevices, TheMouseIsOneFingerAndAButtonReleasedOutsideTheWindowLetsGo) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Mouse events carry window pixels, not fractions, so the position is not divided as it is in
    // Finger.
    down.button.x = 1160;
    down.button.y = 600;
    sdl::DispatchEvent(down);
    Frame();
    ASSERT_EQ(Throttle(), 1.0f);
    // Dragged out of the window and let go there: SDL reports only the pointer coming back, unpressed.
    SDL_Event back{};
    back.type = SDL_MOUSEMOTION;
    back.motion.x = 640;
    back.motion.y = 300;
    // The state is a mask of the buttons held during the motion. Zero, after a press with no
    // matching release, is the only sign that the button went up.
    back.motion.state = 0;
    sdl::DispatchEvent(back);
    Frame();
    EXPECT_EQ(Throttle(), 0.0f);
}

TEST(SdlAccelerometer, ReadingsTurnIntoGravityInGAndBadValuesIntoNone) {
    // SDL reports m/s² and shows the push against gravity, so a device lying face up reads
    // +9.80665 on z. The result is in g and points the way gravity pulls, hence -1.
    const float flat[3] = {0.0f, 0.0f, SDL_STANDARD_GRAVITY};  // lying face up
    const auto reading = sdl_input::AccelerationFromSdl(flat);
    ASSERT_TRUE(reading);
    EXPECT_NEAR(reading->z, -1.0f, 1e-6f);
    // One component that is not a number is enough to reject the whole reading, even with the
    // other two usable.
    const float bad[3] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 9.8f};
    EXPECT_FALSE(sdl_input::AccelerationFromSdl(bad));
}

}  // namespace
}  // namespace hv
#endif
