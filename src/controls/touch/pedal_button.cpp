/*
 * Maps each on-screen driving button to one axis and a signed value, and writes that value to the
 * InputManager on press and 0 on release. Opposite buttons share an axis with opposite signs, so
 * PedalEffectOf is the one place that defines directions.
 */
#include "controls/touch/pedal_button.h"

#include <string_view>

#include "controls/input_manager.h"
#include "controls/touch/touch_axes.h"
#include "core/game/game_context.h"

namespace hv::controls {

std::optional<PedalEffect> PedalEffectOf(int buttonType) {
    switch (static_cast<PedalType>(buttonType)) {
        case PedalType::Accelerator:
            return PedalEffect{kTouchThrottleAxis, 1.0f};
        case PedalType::Break:
            return PedalEffect{kTouchThrottleAxis, -1.0f};
        case PedalType::LeftTurn:
            return PedalEffect{kTouchSteerAxis, -1.0f};
        case PedalType::RightTurn:
            return PedalEffect{kTouchSteerAxis, 1.0f};
        case PedalType::LeanForward:
            return PedalEffect{kTouchLeanAxis, -1.0f};
        case PedalType::LeanBackward:
            return PedalEffect{kTouchLeanAxis, 1.0f};
    }
    return std::nullopt;
}

// An unknown type returns before held_ is set. The axis is compared as a string_view because
// comparing the const char pointers would test addresses, not text.
void PedalButton::OnPress(bool isDown) {
    const std::optional<PedalEffect> effect = PedalEffectOf(buttonType);
    if (!effect) return;
    held_ = isDown;
    if (auto* input = core::GameContext::Of(*this).Find<InputManager>()) {
        // Turn buttons steer all or nothing: the truck turns its wheels at the keys' rate.
        if (isDown && effect->axis == std::string_view(kTouchSteerAxis))
            input->touchSteeringFromButtons = true;
        input->SetAxis(effect->axis, isDown ? effect->pressed : 0.0f);
    }
}

void PedalButton::OnDisable() {
    // A button that is not held writes nothing when hidden, so it cannot zero an axis its opposite
    // button is driving.
    if (held_) OnPress(false);
    UiSelectable::OnDisable();
}

}  // namespace hv::controls
