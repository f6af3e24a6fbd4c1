/*
 * Turns finger drags into a knob position and two axis values. PointerDrag converts pixels to
 * interface units, OnDrag adds them to curPos, and SetPosition limits the result to the circle,
 * moves the knob and writes both axes to the InputManager. Letting go or being disabled sends the
 * knob back to the centre, which writes 0 to both.
 */
#include "controls/touch/drag_joystick.h"

#include <cmath>

#include "controls/input_manager.h"
#include "controls/touch/touch_axes.h"
#include "core/game/game_context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace hv::controls {

void DragJoystick::Awake() {
    UiSelectable::Awake();
    // Only a joystick that has already claimed isInstance_ counts, so the first to wake stays and
    // later ones go.
    for (const DragJoystick* other : gameObject().world().FindObjectsOfType<DragJoystick>(true)) {
        if (other == this || !other->isInstance_) continue;
        log::Warn("The drag joystick is used more than once; the one on \"{}\" removes itself",
                  gameObject().name());
        gameObject().world().Destroy(gameObject());
        return;
    }
    isInstance_ = true;
    if (joystickSprite == nullptr && joystickObject != nullptr)
        joystickSprite = joystickObject->GetComponent<ui::UiGraphic>();
    if (joystickSprite == nullptr) log::Warn("The drag joystick's knob picture was not found");
}

void DragJoystick::OnDrag(glm::vec2 movement) {
    if (!isEnabled) return;
    // curPos keeps the unlimited sum, while SetPosition limits its own copy. With a travel of 50,
    // a drag of 80 to the right and 20 back leaves curPos at 60 and the knob still at 50.
    curPos += movement;
    SetPosition(curPos, false);
}

void DragJoystick::SetPosition(glm::vec2 position, bool isPercentage) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) position = glm::vec2(0.0f);
    if (isPercentage) position *= moveDistance;
    // Done before the length is taken, so a stalled (30, -40) is limited as the sideways push (30,
    // 0).
    if (isStalled && !(position.y > 0.0f)) position.y = 0.0f;
    const float length = glm::length(position);
    const glm::vec2 unit = length > 1e-5f ? position / length : glm::vec2(0.0f);
    // Limiting each component by the direction's share keeps the angle: (60, 80) with a travel of
    // 50 has the limit (30, 40) and writes 0.6 and 0.8.
    const glm::vec2 limit = glm::abs(unit) * moveDistance;
    position = glm::clamp(position, -limit, limit);
    percentMovement = moveDistance > 0.0f ? position / moveDistance : glm::vec2(0.0f);
    if (joystickObject != nullptr)
        if (auto* knob = joystickObject->GetComponent<ui::UiRect>())
            knob->translation = {position.x, -position.y};  // interface rects count y downwards
    if (auto* input = core::GameContext::Of(*this).Find<InputManager>()) {
        input->SetAxis(kJoystickHorizontalAxis, percentMovement.x);
        input->SetAxis(kJoystickVerticalAxis, percentMovement.y);
    }
}

void DragJoystick::OnDragEnd() {
    if (isEnabled) ResetPosition();
}

void DragJoystick::ResetPosition() {
    SetPosition(glm::vec2(0.0f), false);
    // SetPosition leaves curPos alone; without this the next drag would start from the old offset.
    curPos = glm::vec2(0.0f);
}

void DragJoystick::ToggleJoystickControl(bool active) {
    isEnabled = active;
    if (joystickSprite != nullptr) joystickSprite->SetEnabled(active);
}

void DragJoystick::PointerDrag(glm::vec2, glm::vec2 delta) {
    const auto* rect = gameObject().GetComponent<ui::UiRect>();
    // At a canvas scale of 2, a drag of 10 pixels down the screen becomes (0, -5).
    const float scale = rect != nullptr && rect->canvasScale() > 0.0f ? rect->canvasScale() : 1.0f;
    OnDrag(glm::vec2(delta.x, -delta.y) / scale);
}

void DragJoystick::OnDisable() {
    // Hidden while dragged: the knob goes home and the axes let go.
    if (curPos != glm::vec2(0.0f) || percentMovement != glm::vec2(0.0f)) ResetPosition();
    UiSelectable::OnDisable();
}

}  // namespace hv::controls
