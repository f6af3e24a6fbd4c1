#pragma once

#include "core/buttons/button_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace hv::core {

// The action of one tappable button. Listens to the UI button on its own object (click, press, release;
// two clicks close together are a double click) and runs its action when its event type happens.
class ButtonHandler : public Component {
public:
    EventType buttonEventType = EventType::OnClick;
    // The siren button rewrites this as it cycles.
    ButtonType buttonActionType = ButtonType::GoMainMenu;
    int intPassParameter = 0;  // truck index for the truck buttons
    bool doHapticFeedback = true;
    bool isPressDown = false;

    // Two clicks within this many seconds of real time make a double click.
    static constexpr double kDoubleClickSeconds = 0.35;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void OnClick();
    void OnPress(bool isDown);
    void OnDoubleClick();
    void OnControllerSelect() { CallEvent(); }
    // Runs the action; true when the type has an action (and the haptic tap was given when wanted).
    bool CallEvent();

private:
    Subscription<> click_, press_, release_;
    double lastClickAt_ = -1.0;
};

}  // namespace hv::core
