#pragma once

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

namespace hv {

// An axis-aligned box. Empty until a point is added (min > max).
struct Aabb {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    static Aabb FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Aabb& other) {
        if (other.IsEmpty()) return;
        Add(other.min);
        Add(other.max);
    }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // The box around this box after an affine transform (Arvo's method: exact for the transformed corners).
    Aabb Transformed(const glm::mat4& m) const {
        if (IsEmpty()) return {};
        const glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.0f));
        const glm::vec3 e = Extents();
        glm::vec3 r{0.0f};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
        return {c - r, c + r};
    }
    // Squared distance from p to the nearest point of the box (0 inside).
    float DistanceSquared(const glm::vec3& p) const {
        const glm::vec3 d = glm::max(glm::max(min - p, p - max), glm::vec3(0.0f));
        return glm::dot(d, d);
    }
};

}  // namespace hv
