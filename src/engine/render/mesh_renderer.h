#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hv {

// Draws a mesh with a material at its object's transform, on its object's layer. Renderers that share
// the same mesh and material are drawn together in one instanced draw call, so a road full of traffic
// cars costs a few calls; `tint` (car paint) is per renderer and does not split the batch.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr meshIn, MaterialPtr materialIn)
        : mesh(std::move(meshIn)), material(std::move(materialIn)) {}

    MeshPtr mesh;
    MaterialPtr material;
    glm::vec4 tint{1.0f};  // multiplies the material colour
    bool castShadows = true;
    bool receiveShadows = true;

    // The mesh's bounds in world space (empty without a mesh).
    Aabb WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Many copies of one mesh drawn in one call, placed relative to this object: scenery, crowds of props,
// a parked fleet. Each instance is culled on its own.
class InstancedMeshBatch : public Component {
public:
    struct Instance {
        glm::mat4 transform{1.0f};  // relative to the object
        glm::vec4 tint{1.0f};
    };

    MeshPtr mesh;
    MaterialPtr material;
    bool castShadows = true;
    bool receiveShadows = true;
    // Code that edits these in place calls MarkChanged afterwards: the renderer keeps each batch's
    // copies placed in the world from frame to frame and places them again only when the version moves.
    std::vector<Instance> instances;

    void Add(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
             const glm::vec3& scale = glm::vec3(1.0f), const glm::vec4& tint = glm::vec4(1.0f));
    void Clear() {
        instances.clear();
        MarkChanged();
    }

    // Unique among all batches ever made, and new after every change, so a batch made where a gone one
    // lived never passes for it.
    std::uint64_t version() const { return version_; }
    void MarkChanged() { version_ = NextVersion(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::uint64_t NextVersion();
    std::uint64_t version_ = NextVersion();
};

}  // namespace hv
