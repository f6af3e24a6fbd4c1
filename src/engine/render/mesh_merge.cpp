/*
 * Bakes placed, tinted copies of meshes into one growing mesh, shifting each copy's indices past
 * the vertices already there; emptying that mesh lets it be filled again.
 */
#include "engine/render/mesh_merge.h"

namespace hv {

void AppendTransformed(Mesh& into, const Mesh& from, const glm::mat4& model, const glm::vec4& tint) {
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    const glm::mat3 m(model);
    // This equals the determinant times the inverse transpose but needs no division, so a zero
    // scale still works; scale (2, 1, 1) gives diag(1, 2, 2).
    const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    // The dot product is the determinant; when it is negative the cofactor alone would turn
    // normals inward.
    const float handedness = glm::dot(m[0], cofactor[0]) < 0.0f ? -1.0f : 1.0f;
    const std::size_t n = from.positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        into.positions.push_back(glm::vec3(model * glm::vec4(from.positions[i], 1.0f)));
        const glm::vec3 normal = from.normals.size() == n ? from.normals[i] : glm::vec3(0, 1, 0);
        into.normals.push_back(cofactor * normal * handedness);
        into.uvs.push_back(from.uvs.size() == n ? from.uvs[i] : glm::vec2(0.0f));
        into.colours.push_back((from.colours.size() == n ? from.colours[i] : glm::vec4(1.0f)) * tint);
    }
    const bool mirrored = handedness < 0.0f;
    for (std::size_t i = 0; i + 2 < from.indices.size(); i += 3) {
        into.indices.push_back(base + from.indices[i]);
        into.indices.push_back(base + from.indices[mirrored ? i + 2 : i + 1]);
        into.indices.push_back(base + from.indices[mirrored ? i + 1 : i + 2]);
    }
}

void ClearGeometry(Mesh& mesh) {
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uvs.clear();
    mesh.colours.clear();
    mesh.indices.clear();
}

}  // namespace hv
