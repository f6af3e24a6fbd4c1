#pragma once

#include <optional>

#include "engine/ui/ui_selectable.h"

namespace hv::controls {

// What an on-screen driving button is (stored per button in the scene as a number).
enum class PedalType {
    Accelerator = 0,
    Break = 1,
    LeftTurn = 2,
    RightTurn = 3,
    LeanForward = 4,
    LeanBackward = 5
};

// The axis a button writes and the value while it is held; released it writes 0. Nothing for a type
// outside the table.
struct PedalEffect {
    const char* axis;
    float pressed;
};
std::optional<PedalEffect> PedalEffectOf(int buttonType);

// An on-screen pedal or turn button: held by a finger (or the mouse) it drives its axis, let go it
// writes 0. Each finger holds its own button, so throttle and steering work at once. A button that is
// hidden or switched off while held lets go, so a pedal never stays pressed behind a screen change.
class PedalButton : public ui::UiSelectable {
public:
    int buttonType = static_cast<int>(PedalType::Accelerator);

    void OnPress(bool isDown);
    bool isHeld() const { return held_; }

    void PointerDown(glm::vec2) override { OnPress(true); }
    void PointerUp(glm::vec2, bool) override { OnPress(false); }
    void OnDisable() override;

private:
    bool held_ = false;
};

}  // namespace hv::controls
