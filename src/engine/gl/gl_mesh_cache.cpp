/*
 * Keeps a GPU copy of each mesh that is drawn, keyed by the mesh's id. Get uploads a mesh on first
 * use and again when its version has changed; Collect frees the copies whose mesh no longer
 * exists. Per-vertex data belongs to the mesh's own buffers, while per-instance data comes from a
 * buffer the caller binds before PointInstances. All of it, the destructor included, needs the GL
 * context to be current.
 */
#include "engine/gl/gl_mesh_cache.h"

#include <vector>

#include "engine/gl/gl_shader_sources.h"

namespace hv::gl {
namespace {
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float colour[4];
};

void Release(MeshCache::GpuMesh& g) {
    if (g.vao != 0) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo != 0) glDeleteBuffers(1, &g.vbo);
    if (g.ebo != 0) glDeleteBuffers(1, &g.ebo);
    // Zeroed names make a second Release harmless and tell Upload to create new objects.
    g.vao = g.vbo = g.ebo = 0;
}

void Upload(MeshCache::GpuMesh& g, const Mesh& mesh) {
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const auto& p = mesh.positions[i];
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        // Missing attributes get neutral values: normal up, uv zero, colour white. An array that
        // is not empty is indexed per vertex, so it must be as long as positions.
        const glm::vec3 n = mesh.normals.empty() ? glm::vec3(0, 1, 0) : mesh.normals[i];
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        const glm::vec2 uv = mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i];
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        const glm::vec4 c = mesh.colours.empty() ? glm::vec4(1.0f) : mesh.colours[i];
        v.colour[0] = c.x, v.colour[1] = c.y, v.colour[2] = c.z, v.colour[3] = c.w;
    }
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first, and is unbound at the end
    // to keep later bindings out of it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const auto attr = [](GLuint loc, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    // Vertices are interleaved, 12 floats or 48 bytes each, with the attributes at bytes 0, 12, 24
    // and 32.
    attr(shaders::kPosition, 3, offsetof(Vertex, position));
    attr(shaders::kNormal, 3, offsetof(Vertex, normal));
    attr(shaders::kUv, 2, offsetof(Vertex, uv));
    attr(shaders::kColour, 4, offsetof(Vertex, colour));
    // Divisor 1 advances these five locations once per instance instead of once per vertex;
    // PointInstances sets where they read from.
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(shaders::kModel + i);
        glVertexAttribDivisor(shaders::kModel + i, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.version = mesh.version();
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [id, g] : meshes_) Release(g);
}

MeshCache::GpuMesh* MeshCache::Get(const MeshPtr& mesh) {
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh->id());
    if (it != meshes_.end() && it->second.version == mesh->version()) return &it->second;
    if (!mesh->IsValid()) return nullptr;
    // A changed mesh finds its old entry here, so Upload refills the existing buffers rather than
    // creating new ones.
    GpuMesh& g = meshes_[mesh->id()];
    g.source = mesh;
    Upload(g, *mesh);
    return &g;
}

void MeshCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // The cache does not keep meshes alive, so an expired source means the last owner has let
        // go.
        if (it->second.source.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Call with the mesh's vertex array and the instance buffer bound, since glVertexAttribPointer
// records both. With offset 0 the four model vectors start at bytes 0, 16, 32 and 48; a larger
// offset selects a later batch in the same buffer.
void MeshCache::PointInstances(std::size_t offset) {
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(shaders::kModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(offset + i * 4 * sizeof(float)));
    glVertexAttribPointer(shaders::kTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(offset + offsetof(InstanceData, tint)));
}

}  // namespace hv::gl
