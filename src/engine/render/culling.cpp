/*
 * Decides whether a box is drawn by a camera. FromCamera() copies the camera's state into a view,
 * ApplyDistanceCaps() may then tighten its layer distances, and Cull() tests boxes against the
 * result. Later changes to the camera do not reach a view already built.
 */
#include "engine/render/culling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace hv {

CullView CullView::FromCamera(const Camera& camera, float aspect) {
    CullView v;
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix(aspect);
    v.viewProjection = v.projection * v.view;
    v.position = camera.transform().position();
    v.forward = camera.transform().forward();
    v.frustum = Frustum(v.viewProjection);
    v.mask = camera.cullingMask;
    v.layerDistances = camera.layerCullDistances;
    v.spherical = camera.layerCullSpherical;
    return v;
}

void ApplyDistanceCaps(CullView& view, const std::array<float, kLayerCount>& caps) {
    for (std::size_t i = 0; i < caps.size(); ++i) {
        const float cap = caps[i];
        if (!(cap > 0.0f)) continue;  // 0, negative or not a number: no cap
        float& own = view.layerDistances[i];
        // An own distance of 0 means unlimited, so a plain min would lose the cap: 0 with cap 50
        // gives 50, 30 with cap 50 stays 30.
        own = own > 0.0f ? std::min(own, cap) : cap;
    }
}

CullResult Cull(const CullView& view, int layer, const Aabb& bounds) {
    if (!MaskHas(view.mask, layer)) return CullResult::LayerMasked;
    if (bounds.IsEmpty()) return CullResult::OutsideFrustum;
    // `layer` is an unchecked index here, so it must lie below kLayerCount.
    const float limit = view.layerDistances[static_cast<std::size_t>(layer)];
    if (limit > 0.0f) {
        if (view.spherical) {
            if (bounds.DistanceSquared(view.position) > limit * limit) return CullResult::BeyondLayerDistance;
        } else {
            // The nearest point of the box along the view direction.
            const glm::vec3 e = bounds.Extents();
            const glm::vec3 f = view.forward;
            const float centre = glm::dot(bounds.Center() - view.position, f);
            // Half the box's length along the view direction. With limit 100 and centre 120, a
            // reach of 25 keeps the box (95) and 15 culls it (105).
            const float reach = std::abs(f.x) * e.x + std::abs(f.y) * e.y + std::abs(f.z) * e.z;
            if (centre - reach > limit) return CullResult::BeyondLayerDistance;
        }
    }
    if (!view.frustum.Intersects(bounds)) return CullResult::OutsideFrustum;
    return CullResult::Visible;
}

}  // namespace hv
