#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/layers.h"
#include "engine/render/post_effect.h"
#include "engine/render/render_texture.h"
#include "engine/render/stencil_grey.h"

namespace hv {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// The rotation that turns +Z to `forward` and keeps +Y as close to `up` as it can (a look-at).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

// A view into the world. It looks along its transform's +Z with +Y up, so +X is on the right of the
// picture. Every enabled camera draws each frame, in ascending `depth`, into its render texture or the
// screen; cameras that share the screen draw over each other (use ClearFlags::DepthOnly for overlays).
class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColour, DepthOnly, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees (perspective)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;       // half the picture's height in world units (orthographic)
    LayerMask cullingMask = kAllLayers;  // bit i: draws objects on layer i (LayerNames)
    // Per-layer draw distance; 0 means "up to the far plane". By default the distance is measured along
    // the view direction (a per-layer far plane); with layerCullSpherical it is the straight-line distance.
    std::array<float, kLayerCount> layerCullDistances{};
    bool layerCullSpherical = false;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColour{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    RenderTexturePtr targetTexture;  // null: the screen
    // Part of the target drawn into: x, y, width, height as fractions, origin top-left.
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    bool renderShadows = true;
    bool renderFog = true;  // off for map cameras high above the ground
    std::vector<PostEffectPtr> postEffects;
    StencilGreyEffectPtr stencilGrey;  // null: none (see stencil_grey.h)

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Pixel size of what the camera draws into (its viewport of the render texture or of the screen).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 ViewMatrix() const;
    // Clip space z in [-w, w]; `aspect` = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(aspect()); }
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // Pixels from the viewport's bottom-left corner; z is the distance in front of the camera along its
    // view direction (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The same as fractions of the viewport (0..1).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The ray from the camera through a screen point (pixels from the bottom-left corner).
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // One layer's draw distance (0: up to the far plane); layers out of range are ignored.
    void SetLayerCullDistance(int layer, float distance);

    // The first enabled camera tagged "MainCamera" in `world`, else null.
    static Camera* Main(const World& world);
    // Every enabled camera of `world`, sorted by depth (equal depths in the order they were enabled).
    static std::vector<Camera*> AllEnabled(const World& world);
};

}  // namespace hv
