#pragma once

#include <epoxy/gl.h>

namespace hv::gl {

// The GPU objects of the stencil black-and-white effect: a copy of the camera's picture to read while
// the grey pass writes over it. Freed with the renderer.
struct StencilGreyResources {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
    StencilGreyResources() = default;
    StencilGreyResources(const StencilGreyResources&) = delete;
    StencilGreyResources& operator=(const StencilGreyResources&) = delete;
    ~StencilGreyResources();
    void EnsureSize(int w, int h);
};

}  // namespace hv::gl
