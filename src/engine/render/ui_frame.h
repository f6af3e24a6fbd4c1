#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/static_instance.h"
#include "engine/render/ui_draw_list.h"

namespace hv {

// One frame of interface hand-off between the UI toolkit and the renderer.
//
// Who owns it: the active render system (the GL renderer, or the headless render system when nothing is
// drawn) creates one and registers it; reach it through UiFrame::Instance(). Unit tests that create no
// renderer make their own and put it in place with ScopedInstance<UiFrame>.
//
// When: the UI toolkit fills `drawList` each frame no later than its own EngineSystem::Render. The renderer
// draws the world in its Render and the list on top of it in its EndFrame (after every system's Render),
// then the developer tools. The renderer never clears the list: the UI clears and refills it (or leaves an
// unchanged list in place to draw it again).
//
// Coordinates: UiVertex positions are drawable pixels, origin top-left, up to `screenSize`.
class UiFrame : public StaticInstance<UiFrame> {
public:
    UiDrawList drawList;

    // Drawable size in pixels. Set by the render system at start and on every window resize.
    glm::ivec2 screenSize{1280, 720};
    // Drawable pixels per window coordinate (2 on a HiDPI display). SDL mouse and touch events arrive in
    // window coordinates; multiply by this to get drawable pixels.
    float pixelsPerPoint = 1.0f;
    // The part of the screen free of notches and rounded corners: x, y, width, height in pixels, origin
    // top-left. The whole screen on desktop.
    glm::vec4 safeArea{0.0f, 0.0f, 1280.0f, 720.0f};
    // Bumped on every change of screenSize, so layouts know when to run again.
    std::uint32_t sizeVersion = 0;

    void SetScreenSize(glm::ivec2 size, float newPixelsPerPoint = 1.0f) {
        if (size == screenSize && newPixelsPerPoint == pixelsPerPoint) return;
        screenSize = size;
        pixelsPerPoint = newPixelsPerPoint;
        safeArea = {0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
        ++sizeVersion;
    }
};

}  // namespace hv
