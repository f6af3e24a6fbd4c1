#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/bounds.h"

namespace hv {

// The six planes of a view volume, taken from a view-projection matrix whose clip space has z in
// [-w, w] (OpenGL convention). Planes point inwards: a point is inside when dot(n, p) + d >= 0 for all.
class Frustum {
public:
    enum Plane { Left, Right, Bottom, Top, Near, Far };

    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);

    // Conservative: may report a box just outside a corner as visible, never the reverse.
    bool Intersects(const Aabb& box) const;
    bool Intersects(const glm::vec3& center, float radius) const;
    bool Contains(const glm::vec3& point) const;
    const glm::vec4& plane(Plane p) const { return planes_[p]; }

private:
    std::array<glm::vec4, 6> planes_{};
};

}  // namespace hv
