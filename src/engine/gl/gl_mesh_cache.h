#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/mesh.h"

namespace hv::gl {

// GPU copies of meshes: one vertex array per mesh with interleaved position, normal, UV and colour, and
// an index buffer. A mesh is uploaded on first use and again when its version changes; copies of meshes
// that no longer exist are freed by Collect().
class MeshCache {
public:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        std::uint32_t version = 0;
        std::weak_ptr<Mesh> source;
    };

    ~MeshCache();
    // The uploaded copy, or null for an invalid mesh. The returned VAO has the instance attributes
    // (model matrix and tint) enabled; bind the instance buffer and point them with PointInstances.
    GpuMesh* Get(const MeshPtr& mesh);
    // Frees copies whose meshes are gone.
    void Collect();
    std::size_t size() const { return meshes_.size(); }

    // Points the instance attributes of the bound VAO at `offset` bytes into the bound instance buffer.
    static void PointInstances(std::size_t offset);

private:
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

// Per-instance data as the shaders read it.
struct InstanceData {
    float model[16];
    float tint[4];
};

}  // namespace hv::gl
