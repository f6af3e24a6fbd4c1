/*
 * Keeps mesh renderers and instanced batches listed in a registry per type from enabling until
 * disabling or destruction, and builds the batches' instance matrices and version numbers.
 */
#include "engine/render/mesh_renderer.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/render/enabled_registry.h"

namespace hv {

Aabb MeshRenderer::WorldBounds() const {
    if (!mesh) return {};
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    EnabledRegistry<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    EnabledRegistry<MeshRenderer>::Remove(this);
}
void MeshRenderer::OnDestroy() {
    EnabledRegistry<MeshRenderer>::Remove(this);
}
void InstancedMeshBatch::OnEnable() {
    EnabledRegistry<InstancedMeshBatch>::Add(this);
}
void InstancedMeshBatch::OnDisable() {
    EnabledRegistry<InstancedMeshBatch>::Remove(this);
}
void InstancedMeshBatch::OnDestroy() {
    EnabledRegistry<InstancedMeshBatch>::Remove(this);
}

void InstancedMeshBatch::Add(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                             const glm::vec4& tint) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // glm::scale multiplies on the right, so a copy is scaled first, then rotated, then moved.
    m = glm::scale(m, scale);
    instances.push_back({m, tint});
    MarkChanged();
}

std::uint64_t InstancedMeshBatch::NextVersion() {
    // One counter serves all batches, and being atomic it gives two threads different numbers. It
    // starts at 1, so 0 is not handed out.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace hv
