/*
 * Extracts six inward-facing planes from a view-projection matrix and tests boxes, spheres and
 * points against them. A shape is rejected as soon as it lies wholly outside one plane. A
 * default-built frustum has zero planes, which reject no box except an empty one.
 */
#include "engine/render/frustum.h"

namespace hv {

Frustum::Frustum(const glm::mat4& m) {
    // Gribb-Hartmann: rows of the matrix combine into the clip planes.
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // Clip x >= -w is the same as dot(row3 + row0, point) >= 0; the other five planes follow
    // likewise.
    planes_[Left] = row3 + row0;
    planes_[Right] = row3 - row0;
    planes_[Bottom] = row3 + row1;
    planes_[Top] = row3 - row1;
    planes_[Near] = row3 + row2;
    planes_[Far] = row3 - row2;
    for (auto& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        // Unit normals make the plane value a true distance, which the sphere test compares with
        // its radius.
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const Aabb& box) const {
    if (box.IsEmpty()) return false;
    for (const auto& p : planes_) {
        // The corner farthest along the plane normal; if even it is outside, the box is.
        const glm::vec3 n{p};
        const glm::vec3 positive{n.x >= 0 ? box.max.x : box.min.x, n.y >= 0 ? box.max.y : box.min.y,
                                 n.z >= 0 ? box.max.z : box.min.z};
        if (glm::dot(n, positive) + p.w < 0.0f) return false;
    }
    return true;
}

bool Frustum::Intersects(const glm::vec3& center, float radius) const {
    for (const auto& p : planes_)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

bool Frustum::Contains(const glm::vec3& point) const {
    return Intersects(point, 0.0f);
}

}  // namespace hv
