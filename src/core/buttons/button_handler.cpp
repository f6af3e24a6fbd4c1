/*
 * Turns the signals of a UI button into runs of its action. Awake subscribes to click, press and
 * release; the handlers compare the event with buttonEventType and go through CallEvent, which
 * hands the button to RunButtonAction. OnPress keeps isPressDown, which Update reads to repeat the
 * action each frame while held.
 */
#include "core/buttons/button_handler.h"

#include "core/buttons/button_actions.h"
#include "core/seams/native_bridge_seam.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_selectable.h"

namespace hv::core {

void ButtonHandler::Awake() {
    auto* button = gameObject().GetComponent<ui::UiButton>();
    if (button == nullptr) return;  // driven directly (controller navigation, tests)
    click_ = Subscription<>(button->onClick, [this] {
        OnClick();
        const double now = time().unscaledTime;
        // Clicks at 10.0 and 10.3 seconds are 0.3 apart, within 0.35, so the second is a double
        // click. Resetting to -1 makes a third click start a new pair.
        if (lastClickAt_ >= 0.0 && now - lastClickAt_ <= kDoubleClickSeconds) {
            OnDoubleClick();
            lastClickAt_ = -1.0;
        } else {
            lastClickAt_ = now;
        }
    });
    press_ = Subscription<>(button->onPress, [this] { OnPress(true); });
    release_ = Subscription<>(button->onRelease, [this] { OnPress(false); });
}

void ButtonHandler::Update() {
    if (buttonEventType == EventType::OnUpdateWhilePressed && isPressDown) CallEvent();
}

void ButtonHandler::OnDisable() {
    // Without this, a button disabled while held could keep firing from Update once enabled again.
    isPressDown = false;
}

void ButtonHandler::OnClick() {
    if (buttonEventType == EventType::OnClick) CallEvent();
}

void ButtonHandler::OnPress(bool isDown) {
    isPressDown = isDown;
    if (isDown) log::Debug("pressed on {}", gameObject().name());
    if (buttonEventType == EventType::OnPress && isDown) CallEvent();
}

void ButtonHandler::OnDoubleClick() {
    if (buttonEventType == EventType::OnDoubleClick) CallEvent();
}

bool ButtonHandler::CallEvent() {
    if (!RunButtonAction(*this)) {
        log::Warn("Unknown button action! ({} on {})", NameOf(buttonActionType), gameObject().name());
        return false;
    }
    if (doHapticFeedback)
        if (NativeBridgeSeam* bridge = NativeBridgeSeam::Instance()) bridge->HapticTap(1, true);
    return true;
}

}  // namespace hv::core
