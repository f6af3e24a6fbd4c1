#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/physics/layers.h"
#include "engine/render/bounds.h"
#include "engine/render/frustum.h"

namespace hv {

class Camera;

// Everything culling needs to know about one camera for one frame. Built once per camera per frame.
struct CullView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    Frustum frustum;
    LayerMask mask = kAllLayers;
    std::array<float, kLayerCount> layerDistances{};  // 0: no limit beyond the far plane
    bool spherical = false;

    static CullView FromCamera(const Camera& camera, float aspect);
};

// Tightens the view's per-layer draw distances to `caps` (0: no cap): the nearer of the view's own
// distance and the cap applies, and a cap also limits a layer the camera leaves unlimited.
void ApplyDistanceCaps(CullView& view, const std::array<float, kLayerCount>& caps);

enum class CullResult { Visible, LayerMasked, BeyondLayerDistance, OutsideFrustum };

// Whether something on `layer` with these world bounds is drawn by the view. The layer distance is tested
// against the nearest point of the bounds: along the view direction by default, as straight-line
// distance when the view is spherical.
CullResult Cull(const CullView& view, int layer, const Aabb& worldBounds);
inline bool IsVisible(const CullView& view, int layer, const Aabb& worldBounds) {
    return Cull(view, layer, worldBounds) == CullResult::Visible;
}

}  // namespace hv
