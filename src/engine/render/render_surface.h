#pragma once

#include <glm/glm.hpp>

#include "engine/render/image.h"

namespace hv {

// The window (or off-screen surface) a GPU renderer draws into, as the platform provides it. The platform
// owns the context and presents; the renderer asks it for the size of the picture each frame.
class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual glm::ivec2 DrawableSize() const = 0;
    // Drawable pixels per window coordinate (2 on a HiDPI display).
    virtual float PixelsPerPoint() const { return 1.0f; }
};

// Something that can hand out the last frame it finished, top row first (the renderer); the platform's
// SaveScreenshot uses it.
class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    virtual bool CaptureLastFrame(Image& out) = 0;
};

}  // namespace hv
