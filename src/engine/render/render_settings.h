#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/physics/layers.h"

namespace hv {

class Light;

// Scene-wide look: ambient and hemisphere light, fog, the procedural sky, shadows. One per process; the
// scene set-up writes it, the renderer reads it each frame. Colours are linear RGB.
struct RenderSettings {
    enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

    // Hemisphere ambient: surfaces facing up get `ambientSky`, facing down `ambientGround`.
    glm::vec3 ambientSky{0.46f, 0.56f, 0.70f};
    glm::vec3 ambientGround{0.26f, 0.23f, 0.19f};
    float ambientIntensity = 1.0f;

    FogMode fogMode = FogMode::Linear;
    glm::vec3 fogColour{0.68f, 0.76f, 0.84f};
    float fogStart = 60.0f;     // linear
    float fogEnd = 700.0f;      // linear
    float fogDensity = 0.003f;  // exponential modes

    // The sky drawn behind everything by cameras that clear with ClearFlags::Skybox: a gradient from the
    // zenith to the horizon (blending into the fog colour there) and a sun disc in the sun's direction.
    glm::vec3 skyZenith{0.16f, 0.34f, 0.66f};
    glm::vec3 skyHorizon{0.62f, 0.74f, 0.86f};
    glm::vec3 skyGround{0.35f, 0.36f, 0.37f};
    float sunDiscSize = 0.9995f;  // cosine of the disc's angular radius

    // The sun: null means the brightest enabled directional light.
    Light* sun = nullptr;
    bool shadows = true;
    float shadowDistance = 120.0f;  // shadows are drawn up to this distance from the camera
    int shadowMapSize = 2048;
    float shadowStrength = 0.8f;  // 1 = shadowed parts get no sun at all

    int maxPointLights = 8;  // at most 16
    float exposure = 1.0f;
    int msaaSamples = 4;  // multisampling of the screen's picture (0 or 1: off)
    // The world is drawn at this fraction of the screen's pixel size (0.25 to 1) and stretched to fit;
    // the interface is always drawn at full size. Below 1 for machines that cannot fill every pixel.
    float renderScale = 1.0f;
    // Cameras that draw into a render texture (the minimap) draw at this fraction of its size (0.25 to
    // 1, as renderScale), and the picture is stretched where it is shown.
    float renderTextureScale = 1.0f;
    // Mipmapped textures blend their two nearest mip levels (trilinear); false reads the nearest level
    // only, which shows a faint seam where the levels meet on the ground far ahead.
    bool blendMipLevels = true;
    // A cap on every perspective camera's per-layer draw distance (0: no cap); the nearer of this and
    // the camera's own distance applies. Orthographic cameras (maps from above) are not capped.
    std::array<float, kLayerCount> layerDrawDistanceCaps{};

    static RenderSettings& Current() {
        static RenderSettings settings;
        return settings;
    }
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace hv
