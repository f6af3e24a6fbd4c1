/*
 * Turns a drive command into touches and accelerometer readings in the shared InputState, so the
 * on-screen controls get what a player's fingers would give them. Each Apply first drops the
 * fingers lifted the frame before, then pulses the pedals, then steers by the chosen method. Three
 * fixed finger ids keep gas, brake and steering apart, and carry values kept between frames spread
 * a part throttle over time. Positions are worked out in interface pixels with y down and flipped
 * to y up when stored as touches.
 */
#include "app/autopilot/touch_hands.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "controls/touch/pedal_button.h"
#include "controls/touch/steering_wheel.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_rect.h"

namespace hv::app {
namespace {

using Phase = InputState::Touch::Phase;

// Both flips of y, into a touch in PutFinger and back out in Apply, use this height, so it has to
// be the same for both.
float ScreenHeight() {
    const UiFrame* frame = UiFrame::Instance();
    return frame != nullptr ? static_cast<float>(frame->screenSize.y) : 720.0f;
}

// A finger down at `at` (interface pixels, top-left origin), held or moved there.
void PutFinger(InputState& input, int id, glm::vec2 at) {
    const glm::vec2 position{at.x, ScreenHeight() - at.y};
    for (InputState::Touch& t : input.touches()) {
        if (t.id != id) continue;
        if (t.phase == Phase::Ended || t.phase == Phase::Canceled) return;  // lifted: down again next frame
        // An exact comparison: a finger on a control that has not moved gets the same floats again
        // and reads as held.
        t.phase = position == t.position ? Phase::Stationary : Phase::Moved;
        t.position = position;
        return;
    }
    // Began lasts for the frame the touch is added; the next call for the same id makes it
    // Stationary or Moved.
    input.touches().push_back({id, position, Phase::Began});
    input.SetLastDeviceKind("touch");
}

// Only marks the touch, so the Ended phase can be seen until AgeFingers removes it in the next
// Apply. An id that is not down matches nothing.
void LiftFinger(InputState& input, int id) {
    for (InputState::Touch& t : input.touches())
        if (t.id == id) t.phase = Phase::Ended;
}

// Lifted fingers leave the screen the frame after, as a device reports them.
void AgeFingers(InputState& input) {
    // The range test relies on the three finger ids being consecutive, 4300 to 4302. Touches with
    // other ids stay in the list.
    std::erase_if(input.touches(), [](const InputState::Touch& t) {
        return t.id >= TouchHands::kGasFinger && t.id <= TouchHands::kSteerFinger && t.phase == Phase::Ended;
    });
}

template <class T>
T* Shown(World& world, auto&& wanted) {
    for (T* c : world.FindObjectsOfType<T>())
        if (c->isActiveAndEnabled() && wanted(*c)) return c;
    return nullptr;
}

controls::PedalButton* ShownPedal(World& world, controls::PedalType type) {
    return Shown<controls::PedalButton>(
        world, [type](const controls::PedalButton& b) { return b.buttonType == static_cast<int>(type); });
}

// Without a UiRect the centre is (-1, -1), a point off the screen.
glm::vec2 Centre(const Component& c) {
    const auto* rect = c.gameObject().GetComponent<ui::UiRect>();
    return rect != nullptr ? rect->screenRect().center() : glm::vec2(-1.0f);
}

}  // namespace

std::optional<AutopilotControls> AutopilotControlsNamed(std::string_view name) {
    if (name == "buttons") return AutopilotControls::Buttons;
    if (name == "wheel") return AutopilotControls::Wheel;
    if (name == "tilt") return AutopilotControls::Tilt;
    return std::nullopt;
}

// Axes has no touch screen choice of its own and falls to the default, the same action as Buttons.
const char* ControlChoiceAction(AutopilotControls controls) {
    switch (controls) {
        case AutopilotControls::Tilt:
            return "SelectTiltControls";
        case AutopilotControls::Wheel:
            return "SelectWheelControls";
        default:
            return "SelectJoystickControls";
    }
}

// Normalised because glm::rotation in TiltReading expects unit vectors.
glm::vec3 TouchHands::RestReading() {
    return glm::normalize(glm::vec3(0.0f, -0.5f, -0.85f));
}

// The reading keeps length 1 at any roll: steer 0.6 gives (0.6, 0, -0.8) before the rotation,
// which then carries straight back onto the rest attitude. Steer 0 therefore gives RestReading
// itself.
glm::vec3 TouchHands::TiltReading(float steer) {
    const float s = std::clamp(steer, -1.0f, 1.0f);
    // Calibrated, the rest attitude reads straight down the screen's back; rolling it shows in x.
    const glm::vec3 calibrated{s, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - s * s))};
    return glm::rotation(glm::vec3(0.0f, 0.0f, -1.0f), RestReading()) * calibrated;
}

void TouchHands::HoldDeviceAtRest() const {
    if (controls_ != AutopilotControls::Tilt) return;
    if (InputState* input = InputState::Instance()) input->SetAcceleration(RestReading());
}

// Spreads a part value over frames through the carry. At 0.25 the carry goes 0.25, then 0.5, which
// presses and leaves -0.5, then -0.25, 0, 0.25 and 0.5 again: one frame in four. At 1 every frame
// presses.
bool TouchHands::Pulse(float value, float& carry) {
    carry += std::clamp(value, 0.0f, 1.0f);
    if (carry < 0.5f) return false;
    carry -= 1.0f;
    return true;
}

void TouchHands::LiftAll() {
    InputState* input = InputState::Instance();
    if (input == nullptr) return;
    for (int id : {kGasFinger, kBrakeFinger, kSteerFinger}) LiftFinger(*input, id);
}

void TouchHands::Apply(World& world, const DriveCommand& command, float truckSteer) {
    InputState* input = InputState::Instance();
    if (input == nullptr) return;
    // Has to come before any finger is placed: PutFinger leaves an Ended touch alone, so without
    // this a finger lifted last frame could not go down again now.
    AgeFingers(*input);
    // No handbrake on the screen: let go of the pedals and roll instead.
    const bool coast = command.handbrake > 0.0f && command.throttle <= 0.0f;
    // The short circuits matter: while coasting neither carry moves, and on a frame that presses
    // gas the brake's carry waits, so both pedals are never down together.
    const bool gas = !coast && Pulse(command.throttle, gasCarry_);
    const bool brake = !coast && !gas && Pulse(command.brake, brakeCarry_);
    auto press = [&](int finger, controls::PedalType type, bool down) {
        controls::PedalButton* pedal = down ? ShownPedal(world, type) : nullptr;
        if (pedal != nullptr)
            PutFinger(*input, finger, Centre(*pedal));
        else
            LiftFinger(*input, finger);
    };
    press(kGasFinger, controls::PedalType::Accelerator, gas);
    press(kBrakeFinger, controls::PedalType::Break, brake);

    switch (controls_) {
        case AutopilotControls::Buttons: {
            // The wheels follow a held button at a limited rate and return to centre when it is let go.
            const float error = std::clamp(command.steer, -1.0f, 1.0f) - truckSteer;
            constexpr float kNearEnough = 0.06f;
            // The dead band stops the button flickering around the target: wanted 0.5 with the
            // wheels at 0.2 presses right, and at 0.46 the remaining 0.04 lets go.
            const bool turn = std::abs(error) > kNearEnough;
            const auto type = error < 0.0f ? controls::PedalType::LeftTurn : controls::PedalType::RightTurn;
            controls::PedalButton* button = turn ? ShownPedal(world, type) : nullptr;
            // A finger that changes button lifts first: a held finger keeps the button it went down on.
            bool other = false;
            // The stored touch is flipped back to interface pixels to compare with the button.
            // When it is more than 2 pixels away the finger lifts in this frame and goes down on
            // the new button in the next.
            for (const InputState::Touch& t : input->touches())
                if (t.id == kSteerFinger && button != nullptr &&
                    glm::distance(glm::vec2(t.position.x, ScreenHeight() - t.position.y), Centre(*button)) >
                        2.0f)
                    other = true;
            if (button != nullptr && !other)
                PutFinger(*input, kSteerFinger, Centre(*button));
            else
                LiftFinger(*input, kSteerFinger);
            break;
        }
        case AutopilotControls::Wheel: {
            controls::SteeringWheel* wheel =
                Shown<controls::SteeringWheel>(world, [](const controls::SteeringWheel&) { return true; });
            if (wheel == nullptr || wheel->wheelIcon == nullptr) {
                LiftFinger(*input, kSteerFinger);
                break;
            }
            const ui::Rect rect = wheel->wheelIcon->screenRect();
            // 0.35 of the width keeps the finger inside the rim: on an icon 200 pixels wide it
            // circles 70 pixels from the centre.
            const float radius = rect.size().x * 0.35f;
            if (wheel->pressedDown) {
                // Round the centre towards the wanted angle, a little under the wheel's limit a frame.
                const float wanted = -std::clamp(command.steer, -1.0f, 1.0f) * wheel->iconMaxTurnDegree;
                // Moves only once the wheel has taken the touch, at most 15 degrees a frame.
                // Angles count counter-clockwise, so steering right is negative: full right from a
                // centred wheel takes the finger from 90, the top, to 75.
                fingerDegrees_ += std::clamp(wanted - wheel->angleFromStart, -15.0f, 15.0f);
            }
            const float a = glm::radians(fingerDegrees_);
            // Counter-clockwise on screen with y up; interface pixels count y down.
            PutFinger(*input, kSteerFinger, rect.center() + radius * glm::vec2(std::cos(a), -std::sin(a)));
            break;
        }
        case AutopilotControls::Tilt:
            input->SetAcceleration(TiltReading(command.steer));
            break;
        case AutopilotControls::Axes:
            break;
    }
}

}  // namespace hv::app
