#pragma once

#include <cstdint>

namespace hv {

// What the renderer did in the last frame; a headless run leaves it at zero.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;        // every draw command issued, shadow pass and interface included
    int shadowDrawCalls = 0;  // of which in the shadow pass
    int uiDrawCalls = 0;      // of which for the interface
    std::uint64_t triangles = 0;
    int instancesDrawn = 0;        // mesh instances that passed culling (in all cameras)
    int instancesCulled = 0;       // rejected by layer mask, layer distance or frustum
    int pointLights = 0;           // point lights used by the main camera
    double cpuMilliseconds = 0.0;  // time spent in the renderer's frame on the CPU

    static RenderStats& Last() {
        static RenderStats stats;
        return stats;
    }
};

}  // namespace hv
