/*
 * Turns a finger circling the on-screen wheel into the touch steering axis. OnPress picks the
 * touch and starts a grab; from then on Update hands the touches, screen size and frame time to
 * Step, which adds up the finger's rotation about the wheel's centre while held and eases the
 * steering back to 0 once released. angleFromStart is counter-clockwise positive and steering is
 * right positive, so each is the other negated and scaled by iconMaxTurnDegree.
 */
#include "controls/touch/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "controls/input_manager.h"
#include "controls/touch/touch_axes.h"
#include "core/game/game_context.h"
#include "engine/core/world.h"
#include "engine/render/ui_frame.h"

namespace hv::controls {

void TurnedImage::Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) {
    // The builder turns clockwise on screen.
    builder.AddRotatedQuad(rect.screenRect(), -counterClockwiseDegrees, sprite.uvMin, sprite.uvMax,
                           DrawColor(rect.drawAlpha()), sprite.texture);
}

// Positive when the turn from one direction to the other is counter-clockwise about the axis: from
// +x to +y about +z gives +90. A zero-length direction gives 0, which Step relies on in the first
// frame of a grab.
float SignedAngleDegrees(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    const float lengths = glm::length(from) * glm::length(to);
    if (!(lengths >= 1e-15f)) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos returns NaN.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

// Returns the first live touch in the wheel's half, or -1. The index is a place in this list only,
// so Step searches again each frame. A touch exactly on the middle, x = 640 on a 1280 wide screen,
// belongs to neither half.
int WhichTouchIsOnWheel(const std::vector<InputState::Touch>& touches, int screenWidth, ScreenPosition side) {
    const int middle = screenWidth / 2;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const auto& t = touches[i];
        if (t.phase == InputState::Touch::Phase::Ended || t.phase == InputState::Touch::Phase::Canceled)
            continue;
        const bool onSide = side == ScreenPosition::Left ? t.position.x < static_cast<float>(middle)
                                                         : t.position.x > static_cast<float>(middle);
        if (onSide) return static_cast<int>(i);
    }
    return -1;
}

void SteeringWheel::Start() {
    input_ = core::GameContext::Of(*this).Find<InputManager>();
}

float SteeringWheel::Steering() const {
    return input_ != nullptr ? input_->GetAxis(kTouchSteerAxis) : 0.0f;
}

void SteeringWheel::SetSteering(float value) {
    if (input_ == nullptr) return;
    // Marks the steering as analogue again after a turn button has set the flag.
    input_->touchSteeringFromButtons = false;
    input_->SetAxis(kTouchSteerAxis, value);
}

void SteeringWheel::TurnIcon(float degrees) {
    if (wheelSprite != nullptr) wheelSprite->counterClockwiseDegrees = degrees;
}

void SteeringWheel::OnPress(bool isDown) {
    if (!isDown) {
        // The angle stays as it is; the released branch of Step brings it back gradually.
        pressedDown = false;
        return;
    }
    const InputState* state = InputState::Instance();
    const UiFrame* frame = UiFrame::Instance();
    if (state == nullptr) return;
    const int width = frame != nullptr ? frame->screenSize.x : 1280;
    const int index = WhichTouchIsOnWheel(state->touches(), width, wheelPosition);
    if (index < 0) return;  // a press away from the wheel's half is ignored
    wheelTouchIndex = index;
    pressedDown = true;
    initialTouchPosition = state->touches()[static_cast<std::size_t>(index)].position;
    // A zero direction makes the first Step measure no turn, so the wheel does not jump to
    // wherever the finger landed.
    previousDragDir = glm::vec3(0.0f);
}

void SteeringWheel::OnDisable() {
    // Hidden while held (a screen over the game, another control method): let go and centre.
    if (pressedDown) {
        pressedDown = false;
        SetSteering(0.0f);
        angleFromStart = 0.0f;
        TurnIcon(0.0f);
    }
    UiSelectable::OnDisable();
}

void SteeringWheel::Update() {
    const InputState* state = InputState::Instance();
    const UiFrame* frame = UiFrame::Instance();
    static const std::vector<InputState::Touch> kNone;
    Step(state != nullptr ? state->touches() : kNone,
         frame != nullptr ? glm::vec2(frame->screenSize) : glm::vec2(1280.0f, 720.0f),
         gameObject().world().time().deltaTime);
}

void SteeringWheel::Step(const std::vector<InputState::Touch>& touches, glm::vec2 screen, float deltaTime) {
    if (pressedDown) {
        const int index = WhichTouchIsOnWheel(touches, static_cast<int>(screen.x), wheelPosition);
        // With no touch on the wheel's half the grab holds its angle and steering until a touch
        // returns or the release arrives.
        if (index < 0) return;
        wheelTouchIndex = index;
        const glm::vec2 touch = touches[static_cast<std::size_t>(index)].position;
        // The wheel's centre from the top-left interface layout, in the touches' bottom-left pixels.
        glm::vec2 centre = touch;
        if (wheelIcon != nullptr) {
            const glm::vec2 c = wheelIcon->screenRect().center();
            // Flips y only: on a 720 pixel high screen a centre at 600 from the top is at 120 from
            // the bottom. Without an icon the centre equals the touch, so the step is 0.
            centre = {c.x, screen.y - c.y};
        }
        currentDragDir = glm::vec3(touch - centre, 0.0f);
        float step = SignedAngleDegrees(previousDragDir, currentDragDir, glm::vec3(0.0f, 0.0f, 1.0f));
        // Limits how far one frame can turn the wheel, for example when the finger crosses close
        // to the centre and its direction swings round.
        step = std::clamp(step, -kMaxStepDegrees, kMaxStepDegrees);
        angleFromStart += step;
        angleDifferenceFromLastFrame = step;
        if (angleFromStart < -iconMaxTurnDegree || angleFromStart > iconMaxTurnDegree) {
            // Turning past the lock is not stored up, so the wheel answers at once when the finger
            // reverses.
            angleFromStart = std::clamp(angleFromStart, -iconMaxTurnDegree, iconMaxTurnDegree);
            angleDifferenceFromLastFrame = 0.0f;
        }
        TurnIcon(angleFromStart);
        // iconMaxTurnDegree must be above 0. With a lock of 90 degrees, turning 45 clockwise makes
        // the angle -45 and the steering 0.5.
        SetSteering(-angleFromStart / iconMaxTurnDegree);
        previousDragDir = currentDragDir;
        return;
    }
    float t = Steering();
    // A NaN would survive the easing and be written back to the axis every frame.
    if (!std::isfinite(t)) t = 0.0f;
    // Removes a share of the remaining steering each frame: with a share of 0.1, 0.5 becomes 0.45.
    // Limiting the share to 1 makes a very long frame end at 0 instead of swinging past it.
    const float eased = t + (0.0f - t) * std::clamp(kReturnRate * deltaTime, 0.0f, 1.0f);
    SetSteering(eased);
    // The stored angle keeps the held convention (steering = -angle / lock) and is the steering just
    // written, so a finger that takes the wheel again while it returns carries on from where it is;
    // with the opposite sign a re-grab would throw the steering to the other side at once.
    angleFromStart = -eased * iconMaxTurnDegree;
    TurnIcon(angleFromStart);
}

}  // namespace hv::controls
