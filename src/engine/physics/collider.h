#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv {

class PhysicsWorld;
class RigidBody;

enum class ColliderShape { Box, Sphere, Mesh, HeightField };

// A shape on a scene object. Colliders under a RigidBody (on its object or any child down to the next
// body) move with it; colliders with no body above them are static. Triggers report overlaps instead of
// pushing things apart. The object's tag and layer are what other code sees in contacts and queries.
class Collider : public Component {
public:
    virtual ColliderShape shape() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }  // 0..1
    void SetBounciness(float bounciness);

    // The nearest enabled body on this object or above it; null for a static collider.
    RigidBody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Backend side: bumped when the shape or its material changes.
    std::uint32_t shapeVersion() const { return shapeVersion_; }
    void SetRegisteredWorld(PhysicsWorld* world) { registeredWith_ = world; }
    PhysicsWorld* registeredWorld() const { return registeredWith_; }

protected:
    // Bumps the version and tells the simulation, which rebuilds only what was told.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    std::uint32_t shapeVersion_ = 0;
    PhysicsWorld* registeredWith_ = nullptr;
};

// A box of `size` metres centred at `center`, both in the object's local space (scaled by it).
class BoxCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s);

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

// Triangles in the object's local space, for roads and buildings. Static only: a mesh under a dynamic
// body is ignored with a logged error (a moving concave mesh is too costly to collide).
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    // Empty, out-of-range indices or a count not divisible by three make the mesh unusable.
    static bool IsValid(const TriangleMesh& mesh);

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

// A grid of heights for terrain: `columns` samples along +X and `rows` along +Z, `cellSize` metres
// apart, starting at the object's origin. heights[row * columns + column], metres above the object.
struct HeightGrid {
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;
    std::vector<float> heights;
};

class HeightFieldCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::HeightField; }
    const std::shared_ptr<const HeightGrid>& grid() const { return grid_; }
    void SetGrid(std::shared_ptr<const HeightGrid> grid);
    // At least 2×2 samples, a positive cell size, the right number of finite heights.
    static bool IsValid(const HeightGrid& grid);

private:
    std::shared_ptr<const HeightGrid> grid_;
};

}  // namespace hv
