#pragma once

#include <memory>

#include "engine/core/engine_system.h"
#include "engine/render/ui_draw_list.h"

struct ImGuiContext;

namespace hv::gl {
class GlRenderer;
}
namespace hv::sdl {
class SdlPlatform;
}

namespace hv::imgui {

// Runs Dear ImGui over the game for the developer tools registered with hv::DevTools: fed from the SDL
// event hub, drawn by the renderer after the interface. F1 or the key left of 1 opens and closes the
// tools. Only built when libimgui is there; game code never sees ImGui.
class ImGuiDevTools : public EngineSystem {
public:
    ImGuiDevTools(sdl::SdlPlatform& platform, gl::GlRenderer& renderer);
    ~ImGuiDevTools() override;
    ImGuiDevTools(const ImGuiDevTools&) = delete;
    ImGuiDevTools& operator=(const ImGuiDevTools&) = delete;

    const char* SystemName() const override { return "devtools-imgui"; }

private:
    void DrawFrame();
    void DrawToolsWindow();

    sdl::SdlPlatform& platform_;
    gl::GlRenderer& renderer_;
    ImGuiContext* context_ = nullptr;
    int listener_ = 0;
    int overlay_ = 0;
    int rendererWindow_ = 0;
    std::uint32_t fontTexture_ = 0;
    UiDrawList list_;
};

}  // namespace hv::imgui
