#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv::ui {
class UiGraphic;
class UiTween;
}  // namespace hv::ui

namespace hv::core {

// An attention flash on a button's face: its colour pulses towards the accent until turned off. Put
// on the face object, whose graphic it tints.
class ButtonFlash : public Component {
public:
    glm::vec4 accent{1.0f, 0.82f, 0.29f, 1.0f};

    void Awake() override;
    void PlayForward();
    // Back to the face's own colour (not white: our faces are coloured), still.
    void ResetAndDisable();
    bool IsFlashing() const;

private:
    void Ensure();
    ui::UiGraphic* face_ = nullptr;
    ui::UiTween* tween_ = nullptr;
    glm::vec4 restColour_{1.0f};
};

// The in-game buttons the game manager flashes (truck selection, respawn, uncouple, re-couple), found
// by their actions on the in-game screen; any that is missing stays without a flash.
void WireIngameButtonFlashes(GameObject& ingameScreen);

}  // namespace hv::core
