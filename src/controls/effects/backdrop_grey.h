#pragma once

#include "engine/core/component.h"
#include "engine/render/stencil_grey.h"

namespace hv::controls {

// On the main camera: while the pause or out-of-fuel screen is over the game, the world behind it is in
// black and white and the player's truck and trailer (and their cargo) stay in colour, so the rig the
// screen is about stands out. Runs the renderer's stencil black-and-white effect (stencil_grey.h).
class BackdropGrey : public Component {
public:
    StencilGreyEffect::Form form = StencilGreyEffect::Form::CommandList;

    void Start() override;
    void Update() override;
    const StencilGreyEffectPtr& effect() const { return effect_; }

private:
    StencilGreyEffectPtr effect_;
};

}  // namespace hv::controls
