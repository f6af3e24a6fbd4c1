/*
 * Buffers what game code asks of a body and holds the state the simulation reports back. Property
 * setters clean their input and call Touch() when something changed, while forces and torques add
 * up in pending_ until TakePendingInput() empties it. Velocity and sleep changes are stored at
 * once and also flagged, and each Take method hands over its flag and clears it.
 * MirrorFromSimulation() then overwrites velocity, spin and sleep state, so requests have to be
 * taken before it runs.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace hv {

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void RigidBody::SetMass(float kg) {
    // A zero or negative mass would make the solver divide by zero; clamp like a tiny body instead.
    kg = std::isfinite(kg) ? std::max(kg, 1e-4f) : 1.0f;
    // Compared after clamping, so setting 0 twice calls Touch() at most once.
    if (kg == mass_) return;
    mass_ = kg;
    Touch();
}

void RigidBody::SetDrag(float drag) {
    drag = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    if (drag == drag_) return;
    drag_ = drag;
    Touch();
}

void RigidBody::SetAngularDrag(float drag) {
    drag = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    if (drag == angularDrag_) return;
    angularDrag_ = drag;
    Touch();
}

void RigidBody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    Touch();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Touch();
}

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
    if (!Finite(local)) return;
    centerOfMass_ = local;
    // Stops MirrorFromSimulation() from replacing this point with the automatic one.
    customCenterOfMass_ = true;
    Touch();
}

void RigidBody::ResetCenterOfMass() {
    // centerOfMass_ keeps the custom point until the next mirror brings the automatic one.
    customCenterOfMass_ = false;
    Touch();
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    return transform().TransformPoint(centerOfMass_);
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    // A NaN or infinite vector is dropped whole, and the old velocity stays.
    if (!Finite(v)) return;
    velocity_ = v;
    velocityOverride_ = true;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (!Finite(w)) return;
    angularVelocity_ = w;
    velocityOverride_ = true;
}

glm::vec3 RigidBody::GetPointVelocity(const glm::vec3& worldPoint) const {
    // Linear velocity plus spin cross lever arm. With velocity (0, 0, 10), spin (0, 2, 0) and a
    // point 3 m along +X from the centre of mass, the spin adds (0, 0, -6), giving (0, 0, 4).
    return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Finite(force)) return;
    switch (mode) {
        case ForceMode::Force:
            pending_.force += force;
            break;
        case ForceMode::Acceleration:
            // Turned into a force with the mass at the time of the call; a later SetMass() does
            // not rescale it.
            pending_.force += force * mass_;
            break;
        case ForceMode::Impulse:
            pending_.impulse += force;
            break;
        case ForceMode::VelocityChange:
            // Kept apart from impulse because this mode is independent of mass.
            pending_.velocityChange += force;
            break;
    }
    pending_.any = true;
}

void RigidBody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque)) return;
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += torque;
            break;
        case ForceMode::Acceleration:
            // Stored unconverted, unlike the linear case, which multiplies by mass at once.
            pending_.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pending_.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_.angularVelocityChange += torque;
            break;
    }
    pending_.any = true;
}

void RigidBody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    AddTorque(transform().TransformDirection(localTorque), mode);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    // Both vectors are checked before anything is added, so a bad point cannot leave the push
    // without its spin.
    if (!Finite(force) || !Finite(worldPoint)) return;
    const glm::vec3 arm = worldPoint - worldCenterOfMass();
    // Also sets pending_.any, which covers the torque added below.
    AddForce(force, mode);
    // Mass-free modes keep their meaning for the spin too: scale the lever torque by mass.
    const bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // For a velocity change of (0, 3, 0) on a 2 kg body with arm (1, 0, 0), the lever uses (0, 6,
    // 0) and gives an angular impulse of (0, 0, 6).
    const glm::vec3 torque = glm::cross(arm, massFree ? force * mass_ : force);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            pending_.torque += torque;
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            pending_.angularImpulse += torque;
            break;
    }
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) return;
    const glm::vec3 centre = worldCenterOfMass();
    // The modifier lowers the point the push comes from, which tilts the direction upwards. Range
    // and fade still use the real position.
    const glm::vec3 blast = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 offset = centre - blast;
    const float distance = glm::length(offset);
    if (radius > 0.0f && glm::length(centre - position) > radius) return;
    // Linear fade: at 4 m with a radius of 10 the factor is 0.6, so a force of 100 becomes 60. A
    // radius of zero or less means no range limit and no fade.
    const float fade =
        radius > 0.0f ? std::clamp(1.0f - glm::length(centre - position) / radius, 0.0f, 1.0f) : 1.0f;
    // A body sitting on the blast point is thrown straight up rather than in no direction at all.
    const glm::vec3 dir = distance > 1e-5f ? offset / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * force * fade, mode);
}

void RigidBody::Sleep() {
    // The request has three states: true to sleep, false to wake, empty for none. sleeping_
    // changes at once so that readers see it before the next step.
    sleepRequest_ = true;
    sleeping_ = true;
}

void RigidBody::WakeUp() {
    sleepRequest_ = false;
    sleeping_ = false;
}

PendingBodyInput RigidBody::TakePendingInput() {
    PendingBodyInput out = pending_;
    // Cleared on taking, so no push is applied twice.
    pending_ = PendingBodyInput{};
    return out;
}

bool RigidBody::TakeVelocityOverride() {
    return std::exchange(velocityOverride_, false);
}

std::optional<bool> RigidBody::TakeSleepRequest() {
    return std::exchange(sleepRequest_, std::nullopt);
}

void RigidBody::MirrorFromSimulation(const glm::vec3& v, const glm::vec3& w, bool sleeping,
                                     const glm::vec3& autoCom) {
    velocity_ = v;
    angularVelocity_ = w;
    sleeping_ = sleeping;
    // A custom centre of mass outranks the one the simulation worked out.
    if (!customCenterOfMass_) centerOfMass_ = autoCom;
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Attach(*this);
}

void RigidBody::OnDisable() {
    // Uses the stored world rather than looking it up again; null means the body is not registered
    // and there is nothing to detach.
    if (registeredWith_ != nullptr) registeredWith_->Detach(*this);
}

void RigidBody::HashState(StateHash& hash) const {
    // Covers mass, the kinematic flag and motion; drag, sleep state and pending input do not
    // affect the hash.
    hash.Add(mass_);
    hash.Add(isKinematic_);
    hash.Add(velocity_);
    hash.Add(angularVelocity_);
}

}  // namespace hv
