#pragma once

#include <glm/glm.hpp>

#include "engine/core/engine_system.h"
#include "engine/render/headless_texture_registry.h"
#include "engine/render/ui_frame.h"

namespace hv {

// The render system of a run that draws nothing: it provides the texture registry and the interface's
// frame hand-off (both registered as instances while it lives) so the UI works the same, and drops the
// interface geometry it is handed.
class HeadlessRenderSystem : public EngineSystem {
public:
    explicit HeadlessRenderSystem(glm::ivec2 screenSize);
    ~HeadlessRenderSystem() override;
    const char* SystemName() const override { return "render-headless"; }

    HeadlessTextureRegistry& textures() { return textures_; }
    UiFrame& uiFrame() { return uiFrame_; }

private:
    HeadlessTextureRegistry textures_;
    UiFrame uiFrame_;
};

}  // namespace hv
