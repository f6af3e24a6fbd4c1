/*
 * Registers its own texture registry and UI frame on construction and unregisters the same two on
 * destruction.
 */
#include "engine/render/headless_render_system.h"

#include "engine/render/screen.h"

namespace hv {

HeadlessRenderSystem::HeadlessRenderSystem(glm::ivec2 screenSize) {
    Screen::SetSize(screenSize);
    // Reads the size back from Screen, so both agree.
    uiFrame_.SetScreenSize(Screen::Size());
    TextureRegistry::Replace(&textures_);
    UiFrame::Replace(&uiFrame_);
}

HeadlessRenderSystem::~HeadlessRenderSystem() {
    TextureRegistry::Unregister(&textures_);
    UiFrame::Unregister(&uiFrame_);
}

}  // namespace hv
