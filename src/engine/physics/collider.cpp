/*
 * Keeps collider settings and reports changes to the simulation. The setters store the value, some
 * after clamping it, then call ShapeChanged(), which raises a version and notifies the world the
 * collider is registered with. Enabling attaches to the PhysicsWorld of the object's World, if it
 * has one; disabling detaches from the registered one. The mesh and grid checks are separate
 * functions that the setters do not call.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace hv {

void Collider::ShapeChanged() {
    // Raised even while unregistered, so a change made then still shows in shapeVersion().
    ++shapeVersion_;
    if (registeredWith_ != nullptr) registeredWith_->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    // Finiteness is tested first because std::max(NaN, 0) would return NaN. -1 becomes 0; there is
    // no upper limit.
    friction_ = std::isfinite(friction) ? std::max(friction, 0.0f) : 0.6f;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
    ShapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
    // Starts at this object and climbs, passing over disabled bodies: if the one here is disabled,
    // an enabled one on the parent is returned.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* body = dynamic_cast<RigidBody*>(c.get());
            if (body != nullptr && body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Attach(*this);
}

void Collider::OnDisable() {
    if (registeredWith_ != nullptr) registeredWith_->Detach(*this);
}

void BoxCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    // A flat or negative box has no volume to collide with; keep a sliver instead.
    size_ = glm::max(glm::abs(s), glm::vec3(1e-3f));
    ShapeChanged();
}

void SphereCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    // -2 becomes 2, and 0 becomes 0.001.
    radius_ = std::isfinite(r) ? std::max(std::abs(r), 1e-3f) : 0.5f;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

bool MeshCollider::IsValid(const TriangleMesh& mesh) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return false;
    const auto count = mesh.vertices.size();
    // With 4 vertices the highest legal index is 3.
    return std::all_of(mesh.indices.begin(), mesh.indices.end(),
                       [count](std::uint32_t i) { return i < count; }) &&
           std::all_of(mesh.vertices.begin(), mesh.vertices.end(), [](const glm::vec3& v) {
               return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
           });
}

void HeightFieldCollider::SetGrid(std::shared_ptr<const HeightGrid> grid) {
    grid_ = std::move(grid);
    ShapeChanged();
}

bool HeightFieldCollider::IsValid(const HeightGrid& grid) {
    // Written as !(x > 0) so that a NaN cell size fails too.
    if (grid.columns < 2 || grid.rows < 2 || !(grid.cellSize > 0.0f) || !std::isfinite(grid.cellSize))
        return false;
    // Widened before multiplying, since 50000 by 50000 would overflow an int.
    if (grid.heights.size() != static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows))
        return false;
    return std::all_of(grid.heights.begin(), grid.heights.end(), [](float h) { return std::isfinite(h); });
}

}  // namespace hv
