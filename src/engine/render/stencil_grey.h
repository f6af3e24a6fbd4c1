#pragma once

#include <memory>

#include "engine/physics/layers.h"

namespace hv {

// The black-and-white screen effect that keeps some things in colour: while a camera's effect is
// enabled, whatever it draws on `colourLayers` marks the stencil buffer, and the rest of its picture
// is turned to grey (blended by `intensity`). Two equivalent forms: the command-list form records its
// passes once, the first time it runs, and replays them before the camera's post effects; the direct
// form issues the same passes each frame after the camera has finished its picture.
struct StencilGreyEffect {
    enum class Form { CommandList, Direct };
    bool enabled = true;
    Form form = Form::CommandList;
    LayerMask colourLayers = 0;
    float intensity = 1.0f;
};

using StencilGreyEffectPtr = std::shared_ptr<StencilGreyEffect>;

}  // namespace hv
