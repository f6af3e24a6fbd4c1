/*
 * Hands the camera a grey effect once at start, switched off, then turns it on or off each frame
 * according to which screens are active. Without a camera on the object no effect is made, and
 * Update does nothing.
 */
#include "controls/effects/backdrop_grey.h"

#include "core/content/layer_names.h"
#include "core/game/game_context.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"

namespace hv::controls {

void BackdropGrey::Start() {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (camera == nullptr) return;
    effect_ = std::make_shared<StencilGreyEffect>();
    effect_->enabled = false;
    effect_->form = form;
    // A layer name the project lacks gives a negative index and is skipped, since shifting by it
    // would be undefined. Layer 3 would set bit 3, value 8.
    for (const char* name : {content::kTruckLayerName, "CargoItems"})
        if (const int layer = Layers::NameToLayer(name); layer >= 0)
            effect_->colourLayers |= LayerMask{1} << layer;
    camera->stencilGrey = effect_;
}

void BackdropGrey::Update() {
    if (!effect_) return;
    const core::ScreenManagerSeam* screens = core::GameContext::Of(*this).Find<core::ScreenManagerSeam>();
    effect_->enabled = screens != nullptr && (screens->IsScreenActive(core::ScreenType::Pause) ||
                                              screens->IsScreenActive(core::ScreenType::OutOfFuel));
}

}  // namespace hv::controls
