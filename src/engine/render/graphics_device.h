#pragma once

#include <string>
#include <string_view>

namespace hv {

// What draws the pictures, as the renderer found it when it started; empty in runs that draw nothing.
// The game reads it to pick its graphics preset (a software rasteriser cannot afford the full one).
struct GraphicsDevice {
    std::string renderer;  // the driver's own name of the renderer (GL_RENDERER)
    std::string version;
    bool software = false;  // the pictures are rasterised on the CPU

    // Whether a renderer name is one of the CPU rasterisers (llvmpipe, softpipe, swrast).
    static bool IsSoftwareRenderer(std::string_view renderer);

    static GraphicsDevice& Current() {
        static GraphicsDevice device;
        return device;
    }
};

}  // namespace hv
