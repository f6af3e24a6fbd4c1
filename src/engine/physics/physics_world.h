#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine_system.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_settings.h"

namespace hv {

class Collider;
class GameObject;
class Joint;
class RigidBody;
class WheeledBody;
class World;

enum class TriggerQuery { Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // null for a static collider
};

// The simulation of one World. It is an engine system: the World steps it after each fixed update, and
// it reports contacts, triggers and broken joints to components right after that step. Components
// attach themselves when enabled, so create the physics world before the scene.
class PhysicsWorld : public EngineSystem {
public:
    static PhysicsWorld* Of(const World& world);

    const char* SystemName() const override { return "physics"; }
    virtual PhysicsSettings& settings() = 0;
    virtual const PhysicsSettings& settings() const = 0;

    // Direction need not be unit length; a zero direction or a non-positive distance hits nothing.
    virtual std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, LayerMask mask = kAllLayers,
                                              TriggerQuery triggers = TriggerQuery::Ignore) const = 0;
    // Every collider along the ray, nearest first.
    virtual std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance, LayerMask mask = kAllLayers,
                                               TriggerQuery triggers = TriggerQuery::Ignore) const = 0;
    // Colliders touching the volume, each once, in the order they were created.
    virtual std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                 LayerMask mask = kAllLayers,
                                                 TriggerQuery triggers = TriggerQuery::Ignore) const = 0;
    virtual std::vector<Collider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                              const glm::quat& rotation, LayerMask mask = kAllLayers,
                                              TriggerQuery triggers = TriggerQuery::Ignore) const = 0;

    // Called by the components themselves when they are enabled and disabled.
    virtual void Attach(RigidBody& body) = 0;
    virtual void Detach(RigidBody& body) = 0;
    virtual void Attach(Collider& collider) = 0;
    virtual void Detach(Collider& collider) = 0;
    virtual void Attach(Joint& joint) = 0;
    virtual void Detach(Joint& joint) = 0;
    virtual void Attach(WheeledBody& wheels) = 0;
    virtual void Detach(WheeledBody& wheels) = 0;
    // Called by an attached collider whose shape, size or material changed.
    virtual void ColliderChanged(Collider& /*collider*/) {}

    // While ignored, no collider of one body touches a collider of the other (a hitched trailer's load
    // rides partly inside the truck's box). Kept across disabling either body; lift it when done.
    virtual void IgnoreCollision(const RigidBody& a, const RigidBody& b, bool ignore = true) = 0;
    virtual bool IsCollisionIgnored(const RigidBody& a, const RigidBody& b) const = 0;

    // Physics steps taken so far.
    virtual std::uint64_t StepCount() const = 0;
};

// Provided by the physics backend: creates the simulation, registers it with `world` and sets the
// world's fixed step to settings.fixedStep. Destroy it before the World.
std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(World& world, const PhysicsSettings& settings = {});

}  // namespace hv
