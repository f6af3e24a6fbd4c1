#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/bounds.h"

namespace hv {

// Triangle geometry in the object's local space, kept on the CPU; the renderer uploads it on first use
// and again whenever `version` changes (call MarkChanged after editing the arrays).
//
// Winding: a triangle (a, b, c) faces the side cross(b - a, c - a) points to. Back faces are culled
// unless the material is double-sided. Texture coordinates have (0, 0) at the image's top-left texel.
class Mesh {
public:
    Mesh();
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position, or empty (then computed by RecalculateNormals)
    std::vector<glm::vec2> uvs;      // one per position, or empty
    std::vector<glm::vec4> colours;  // one per position, or empty (white); multiplies the material colour
    std::vector<std::uint32_t> indices;

    std::uint64_t id() const { return id_; }  // unique per mesh, for batching
    std::uint32_t version() const { return version_; }
    const Aabb& bounds() const { return bounds_; }

    // Recomputes the bounds and bumps the version so the GPU copy is refreshed.
    void MarkChanged();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    std::size_t TriangleCount() const { return indices.size() / 3; }
    std::size_t VertexCount() const { return positions.size(); }
    // Positions, indices in range, per-vertex arrays either empty or of matching length.
    bool IsValid() const;

private:
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    Aabb bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace hv
