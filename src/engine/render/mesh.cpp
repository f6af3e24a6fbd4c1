/*
 * Gives each mesh a unique id and refreshes what is derived from its arrays. MarkChanged rebuilds
 * the bounds and RecalculateNormals the normals; both bump the version, which is what triggers a
 * new upload.
 */
#include "engine/render/mesh.h"

#include <atomic>

namespace hv {
namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : id_(g_nextMeshId++) {}

void Mesh::MarkChanged() {
    // Starting from a fresh box lets the bounds shrink as well as grow.
    bounds_ = Aabb{};
    for (const auto& p : positions) bounds_.Add(p);
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // Vertices without a usable triangle get straight up instead of a division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
    ++version_;
}

bool Mesh::IsValid() const {
    const std::size_t n = positions.size();
    if (n == 0 || indices.empty() || indices.size() % 3 != 0) return false;
    if (!normals.empty() && normals.size() != n) return false;
    if (!uvs.empty() && uvs.size() != n) return false;
    if (!colours.empty() && colours.size() != n) return false;
    for (auto i : indices)
        if (i >= n) return false;
    return true;
}

}  // namespace hv
