/*
 * Stores joint settings for the simulation to pick up. The setters do not call the physics world:
 * they write the field and raise a counter, shapeVersion_ for the constraint itself and
 * breakVersion_ for the break limits. Only enabling and disabling reach the world directly, to
 * attach and detach. Load figures come back the other way through MirrorFromSimulation().
 */
#include "engine/physics/joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace hv {

namespace {
// NaN and negative limits would break the solver; infinity is a legal "never".
float SanitiseLimit(float v) {
    // NaN is caught first because std::max(NaN, 0) would return it unchanged. -5 becomes 0, a
    // limit that any load reaches.
    return std::isnan(v) ? kUnbreakable : std::max(v, 0.0f);
}
float SanitiseScale(float v) {
    // Zero, negative, NaN and infinite scales all become the neutral 1.
    return std::isfinite(v) && v > 0.0f ? v : 1.0f;
}
glm::vec3 SanitiseAxis(const glm::vec3& a, const glm::vec3& fallback) {
    const float len = glm::length(a);
    // The length test prevents a division by zero and also catches NaN and overflow. (0, 0, 4)
    // becomes (0, 0, 1).
    return std::isfinite(len) && len > 1e-6f ? a / len : fallback;
}
}  // namespace

void Joint::SetConnectedBody(RigidBody* body) {
    // A plain pointer: the joint does not own the body.
    connectedBody_ = body;
    Changed();
}
void Joint::SetAnchor(const glm::vec3& local) {
    anchor_ = local;
    Changed();
}
void Joint::SetConnectedAnchor(const glm::vec3& p) {
    // Leaves autoConnectedAnchor_ as it was, and that starts out true.
    connectedAnchor_ = p;
    Changed();
}
void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConnectedAnchor_ = automatic;
    Changed();
}
void Joint::SetAxis(const glm::vec3& a) {
    axis_ = SanitiseAxis(a, glm::vec3(1, 0, 0));
    Changed();
}
void Joint::SetSecondaryAxis(const glm::vec3& a) {
    // Only normalised; it is not made perpendicular to axis_ here.
    secondaryAxis_ = SanitiseAxis(a, glm::vec3(0, 1, 0));
    Changed();
}
void Joint::SetConfiguredInWorldSpace(bool world) {
    worldSpace_ = world;
    Changed();
}
void Joint::SetBreakForce(float force) {
    breakForce_ = SanitiseLimit(force);
    ++breakVersion_;
}
void Joint::SetBreakTorque(float torque) {
    breakTorque_ = SanitiseLimit(torque);
    ++breakVersion_;
}
void Joint::SetMassScale(float scale) {
    massScale_ = SanitiseScale(scale);
    Changed();
}
void Joint::SetConnectedMassScale(float scale) {
    connectedMassScale_ = SanitiseScale(scale);
    Changed();
}
void Joint::SetEnableCollision(bool collide) {
    enableCollision_ = collide;
    Changed();
}

void Joint::MirrorFromSimulation(const glm::vec3& force, const glm::vec3& torque) {
    // No counter is raised, or every mirrored load would look like a change that needs a rebuild.
    currentForce_ = force;
    currentTorque_ = torque;
}

void Joint::OnEnable() {
    // Nothing resets broken_, so a broken joint stays detached however often it is enabled.
    if (broken_) return;
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Attach(*this);
}

void Joint::OnDisable() {
    if (registeredWith_ != nullptr) registeredWith_->Detach(*this);
}

void ConfigurableJoint::SetMotion(int axis, JointMotion motion) {
    // The array has six entries, so any other index would write outside it. Index 4 is angular y.
    if (axis < 0 || axis > 5) return;
    motion_[axis] = motion;
    Changed();
}
void ConfigurableJoint::SetLinearMotion(JointMotion x, JointMotion y, JointMotion z) {
    motion_[0] = x;
    motion_[1] = y;
    motion_[2] = z;
    Changed();
}
void ConfigurableJoint::SetAngularMotion(JointMotion x, JointMotion y, JointMotion z) {
    motion_[3] = x;
    motion_[4] = y;
    motion_[5] = z;
    Changed();
}
void ConfigurableJoint::SetLinearLimit(const JointLimit& limit) {
    linearLimit_ = limit;
    // The sign is dropped, so -0.5 means 0.5 m. The other fields of the limit are copied as given.
    linearLimit_.limit = std::abs(limit.limit);
    Changed();
}
void ConfigurableJoint::SetLowAngularXLimit(const JointLimit& limit) {
    lowAngularX_ = limit;
    // Keeps its sign, unlike the y and z limits, because the x range has two separate ends, such
    // as -30 and 45.
    lowAngularX_.limit = std::clamp(limit.limit, -180.0f, 180.0f);
    Changed();
}
void ConfigurableJoint::SetHighAngularXLimit(const JointLimit& limit) {
    highAngularX_ = limit;
    highAngularX_.limit = std::clamp(limit.limit, -180.0f, 180.0f);
    Changed();
}
void ConfigurableJoint::SetAngularYLimit(const JointLimit& limit) {
    angularY_ = limit;
    // One magnitude serves for the whole axis: -200 becomes 200, then 180.
    angularY_.limit = std::clamp(std::abs(limit.limit), 0.0f, 180.0f);
    Changed();
}
void ConfigurableJoint::SetAngularZLimit(const JointLimit& limit) {
    angularZ_ = limit;
    angularZ_.limit = std::clamp(std::abs(limit.limit), 0.0f, 180.0f);
    Changed();
}
void ConfigurableJoint::SetProjectionMode(JointProjection mode) {
    projection_ = mode;
    Changed();
}
void ConfigurableJoint::SetProjectionDistance(float metres) {
    projectionDistance_ = std::isfinite(metres) ? std::max(metres, 0.0f) : 0.1f;
    Changed();
}
void ConfigurableJoint::SetProjectionAngle(float degrees) {
    projectionAngle_ = std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 180.0f) : 180.0f;
    Changed();
}

void SpringJoint::SetSpring(float stiffness) {
    // A non-finite stiffness gives 0, not the initial 10.
    spring_ = std::isfinite(stiffness) ? std::max(stiffness, 0.0f) : 0.0f;
    Changed();
}
void SpringJoint::SetDamper(float damping) {
    damper_ = std::isfinite(damping) ? std::max(damping, 0.0f) : 0.0f;
    Changed();
}
void SpringJoint::SetDistanceRange(float minDistance, float maxDistance) {
    // The minimum gives way to the maximum: (5, 2) becomes 2..2, and (-3, -1) becomes 0..0.
    minDistance_ = std::max(0.0f, std::min(minDistance, maxDistance));
    maxDistance_ = std::max(minDistance_, maxDistance);
    Changed();
}

}  // namespace hv
