#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace hv {

class PhysicsWorld;

enum class ForceMode {
    Force,           // N, applied over the next step
    Acceleration,    // m/s², mass ignored
    Impulse,         // N·s, at the next step
    VelocityChange,  // m/s, mass ignored
};

enum class Interpolation { None, Interpolate };

// What the game has asked a body to do since the last step; the backend drains it before stepping.
struct PendingBodyInput {
    glm::vec3 force{0.0f};           // N, at the centre of mass
    glm::vec3 torque{0.0f};          // N·m
    glm::vec3 impulse{0.0f};         // N·s
    glm::vec3 angularImpulse{0.0f};  // N·m·s
    glm::vec3 velocityChange{0.0f};
    glm::vec3 angularVelocityChange{0.0f};
    glm::vec3 angularAcceleration{0.0f};  // rad/s², inertia ignored
    bool any = false;
};

// A simulated body on a scene object. Colliders on the object and its children (down to the next body)
// make up its shape. The values here mirror the physics world's copy after each step, so the game can
// read them without a backend (then the body just holds what it was told).
class RigidBody : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float kg);
    float drag() const { return drag_; }  // 1/s; speed loses drag·v per second
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    Interpolation interpolation() const { return interpolation_; }
    void SetInterpolation(Interpolation mode) { interpolation_ = mode; }

    // Local to the object. Automatic (the volume centre of the colliders) until set.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    bool hasCustomCenterOfMass() const { return customCenterOfMass_; }
    glm::vec3 worldCenterOfMass() const;

    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const { return angularVelocity_; }  // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // A push away from `position` that fades linearly to nothing at `radius` (0 = no fade). The upwards
    // modifier lowers the blast point by that many metres so bodies are also thrown up.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping_; }

    void OnEnable() override;
    void OnDisable() override;
    void HashState(StateHash& hash) const override;

    // --- Backend side -------------------------------------------------------------------------------
    // Bumped whenever mass, drag, gravity, kinematic state or centre of mass change.
    std::uint32_t settingsVersion() const { return settingsVersion_; }
    PendingBodyInput TakePendingInput();
    // True once after the game set the velocities directly.
    bool TakeVelocityOverride();
    std::optional<bool> TakeSleepRequest();
    void MirrorFromSimulation(const glm::vec3& v, const glm::vec3& w, bool sleeping,
                              const glm::vec3& autoCom);
    void SetRegisteredWorld(PhysicsWorld* world) { registeredWith_ = world; }
    PhysicsWorld* registeredWorld() const { return registeredWith_; }

private:
    void Touch() { ++settingsVersion_; }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Interpolation interpolation_ = Interpolation::None;
    glm::vec3 centerOfMass_{0.0f};
    bool customCenterOfMass_ = false;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool velocityOverride_ = false;
    bool sleeping_ = false;
    std::optional<bool> sleepRequest_;
    PendingBodyInput pending_;
    std::uint32_t settingsVersion_ = 0;
    PhysicsWorld* registeredWith_ = nullptr;
};

}  // namespace hv
