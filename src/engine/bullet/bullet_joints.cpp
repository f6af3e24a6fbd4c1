// Joints on Bullet's 6-DoF spring constraint. Break limits are forces; Bullet's threshold is an impulse
// per step, so it is set to force × step and re-derived whenever the step or the limit changes.
#include <algorithm>
#include <cmath>

#include "engine/bullet/bt_convert.h"
#include "engine/bullet/bullet_physics_world.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hv::bt {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Bullet's middle rotation axis (y in XYZ order) must stay short of ±90° or the decomposition flips.
constexpr float kMaxMiddleAxis = 88.0f * kDegToRad;

// The joint frame: x along the axis, y along the secondary axis made perpendicular, z = x × y.
btMatrix3x3 JointBasis(glm::vec3 x, glm::vec3 secondary) {
    x = glm::normalize(x);
    glm::vec3 y = secondary - x * glm::dot(x, secondary);
    if (glm::length(y) < 1e-3f) {
        // Parallel axes (a hitch configured with axis = up and the default secondary axis): fall back to
        // the object's right, then forward, so the joint's y stays a sensible pitch axis.
        for (glm::vec3 candidate : {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)}) {
            y = candidate - x * glm::dot(x, candidate);
            if (glm::length(y) >= 1e-3f) break;
        }
    }
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

void SetAxisRange(btGeneric6DofSpring2Constraint& c, int axis, JointMotion motion, float lo, float hi) {
    switch (motion) {
        case JointMotion::Locked:
            lo = hi = 0.0f;
            break;
        case JointMotion::Limited:
            if (lo > hi) std::swap(lo, hi);
            break;
        case JointMotion::Free:
            // Bullet treats lower > upper as free.
            lo = 1.0f;
            hi = -1.0f;
            break;
    }
    c.setLimit(axis, lo, hi);
}

}  // namespace

void BulletPhysicsWorld::RemoveJointConstraint(JointRec& j) {
    if (j.constraint) dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
}

bool BulletPhysicsWorld::BuildJoint(JointRec& j, bool reuseFrames) {
    Joint& joint = *j.joint;
    RemoveJointConstraint(j);
    j.builtVersion = joint.shapeVersion();
    BodyRec* a = FindBody(joint.gameObject().GetComponent<RigidBody>());
    BodyRec* b = joint.connectedBody() ? FindBody(joint.connectedBody()) : nullptr;
    if (a == nullptr || !a->rb) {
        if (!j.errorLogged)
            log::Error("physics: joint on '{}' needs an enabled rigid body on the same object",
                       joint.gameObject().name());
        j.errorLogged = true;
        j.builtVersion = ~0u;  // try again once a body turns up
        return false;
    }
    if (joint.connectedBody() != nullptr && (b == nullptr || !b->rb)) {
        j.builtVersion = ~0u;  // the connected body is not simulated yet
        return false;
    }
    if (b == a) {
        if (!j.errorLogged)
            log::Error("physics: joint on '{}' connects a body to itself", joint.gameObject().name());
        j.errorLogged = true;
        return false;
    }
    j.a = a;
    j.b = b;

    const btTransform comA(btQuaternion::getIdentity(), ToBt(a->com));
    const btTransform comB =
        b != nullptr ? btTransform(btQuaternion::getIdentity(), ToBt(b->com)) : btTransform::getIdentity();
    if (!reuseFrames || !j.framesKnown) {
        const Transform& ta = joint.transform();
        glm::vec3 axis = joint.axis(), secondary = joint.secondaryAxis();
        if (joint.configuredInWorldSpace()) {
            const glm::quat inv = glm::inverse(ta.rotation());
            axis = inv * axis;
            secondary = inv * secondary;
        }
        const btTransform inA(JointBasis(axis, secondary), ToBt(joint.anchor()));
        const btTransform worldFrame = a->rb->getCenterOfMassTransform() * comA.inverse() * inA;
        btTransform inB = worldFrame;
        if (b != nullptr) inB = (b->rb->getCenterOfMassTransform() * comB.inverse()).inverse() * worldFrame;
        if (!joint.autoConfigureConnectedAnchor()) inB.setOrigin(ToBt(joint.connectedAnchor()));
        j.frameAInObject = inA;
        j.frameBInObject = inB;
        j.framesKnown = true;
    }
    const btTransform frameA = comA.inverse() * j.frameAInObject;
    const btTransform frameB = comB.inverse() * j.frameBInObject;
    btRigidBody& rbB = b != nullptr ? *b->rb : btTypedConstraint::getFixedBody();
    j.anchorInA = frameA.getOrigin();

    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, rbB, frameA, frameB, RO_XYZ);
    switch (joint.kind()) {
        case JointKind::Fixed:
            for (int i = 0; i < 6; ++i) c->setLimit(i, 0, 0);
            break;
        case JointKind::Spring: {
            auto& spring = static_cast<SpringJoint&>(joint);
            for (int i = 0; i < 3; ++i) {
                SetAxisRange(*c, i, JointMotion::Free, 0, 0);
                c->enableSpring(i, true);
                c->setStiffness(i, spring.spring());
                c->setDamping(i, spring.damper());
                c->setEquilibriumPoint(i, 0);
            }
            for (int i = 3; i < 6; ++i) SetAxisRange(*c, i, JointMotion::Free, 0, 0);
            break;
        }
        case JointKind::Configurable: {
            auto& cj = static_cast<ConfigurableJoint&>(joint);
            const float lin = cj.linearLimit().limit;
            for (int i = 0; i < 3; ++i) SetAxisRange(*c, i, cj.motion(i), -lin, lin);
            SetAxisRange(*c, 3, cj.angularXMotion(), cj.lowAngularXLimit().limit * kDegToRad,
                         cj.highAngularXLimit().limit * kDegToRad);
            const float y = std::min(cj.angularYLimit().limit * kDegToRad, kMaxMiddleAxis);
            SetAxisRange(*c, 4, cj.angularYMotion(), -y, y);
            const float z = cj.angularZLimit().limit * kDegToRad;
            SetAxisRange(*c, 5, cj.angularZMotion(), -z, z);
            c->setBounce(3, cj.lowAngularXLimit().bounciness);
            c->setBounce(4, cj.angularYLimit().bounciness);
            c->setBounce(5, cj.angularZLimit().bounciness);
            for (int i = 0; i < 3; ++i) c->setBounce(i, cj.linearLimit().bounciness);
            if (cj.projectionMode() == JointProjection::PositionAndRotation) {
                // There is no projection pass in Bullet; correcting the joint error almost fully each
                // step keeps a heavy trailer from drifting off its hitch in the same way.
                for (int i = 0; i < 6; ++i) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, i);
            }
            break;
        }
    }
    c->setJointFeedback(&j.feedback);
    c->enableFeedback(true);
    j.constraint = std::move(c);
    dynamics_->addConstraint(j.constraint.get(), !joint.enableCollision());
    a->rb->activate(true);
    if (b != nullptr) b->rb->activate(true);
    return true;
}

void BulletPhysicsWorld::JointsPreStep(float step) {
    for (auto& jp : joints_) {
        JointRec& j = *jp;
        if (j.joint->isBroken()) continue;
        if (j.builtVersion != j.joint->shapeVersion() || (!j.constraint && j.builtVersion == ~0u))
            BuildJoint(j, false);
        else if (j.bodiesRebuilt)
            BuildJoint(j, true);
        j.bodiesRebuilt = false;
        if (!j.constraint) continue;
        const float force = j.joint->breakForce();
        // Infinity × step stays infinity, which Bullet's comparison never reaches.
        j.constraint->setBreakingImpulseThreshold(std::isfinite(force) ? force * step : SIMD_INFINITY);
        j.feedback.m_appliedForceBodyA.setZero();
        j.feedback.m_appliedTorqueBodyA.setZero();
        j.feedback.m_appliedForceBodyB.setZero();
        j.feedback.m_appliedTorqueBodyB.setZero();
    }
}

void BulletPhysicsWorld::ProjectJoint(JointRec& j) {
    auto* cj = dynamic_cast<ConfigurableJoint*>(j.joint);
    if (cj == nullptr || cj->projectionMode() != JointProjection::PositionAndRotation) return;
    for (int i = 0; i < 3; ++i)
        if (cj->motion(i) != JointMotion::Locked) return;
    const btTransform worldA = j.a->rb->getCenterOfMassTransform() * j.constraint->getFrameOffsetA();
    const btTransform worldB =
        j.constraint->getRigidBodyB().getCenterOfMassTransform() * j.constraint->getFrameOffsetB();
    const btVector3 gap = worldA.getOrigin() - worldB.getOrigin();
    const float limit = cj->projectionDistance();
    if (gap.length() <= limit) return;
    // Pull the connected body back to within the projection distance (the owner when the connected
    // side cannot move), so a violent step never leaves a trailer metres off its hitch.
    const btVector3 correction = gap - gap.normalized() * limit * 0.5f;
    btRigidBody* moved = nullptr;
    btVector3 shift = correction;
    if (j.b != nullptr && !j.b->kinematic) {
        moved = j.b->rb.get();
    } else if (!j.a->kinematic) {
        moved = j.a->rb.get();
        shift = -correction;
    }
    if (moved == nullptr) return;
    btTransform t = moved->getCenterOfMassTransform();
    t.setOrigin(t.getOrigin() + shift);
    moved->setCenterOfMassTransform(t);
    moved->activate(true);
}

void BulletPhysicsWorld::JointsPostStep(float) {
    for (auto& jp : joints_) {
        JointRec& j = *jp;
        if (!j.constraint || j.joint->isBroken()) continue;
        const glm::vec3 force = ToGlm(j.feedback.m_appliedForceBodyA);
        // The feedback torque is about body A's centre of mass; take out the lever of the anchor force
        // so only what the joint's angular rows carry counts against breakTorque.
        const btVector3 anchorWorld = j.a->rb->getCenterOfMassTransform() * j.anchorInA;
        const btVector3 arm = anchorWorld - j.a->rb->getCenterOfMassPosition();
        const glm::vec3 torque =
            ToGlm(j.feedback.m_appliedTorqueBodyA - arm.cross(j.feedback.m_appliedForceBodyA));
        j.joint->MirrorFromSimulation(force, torque);
        const float magnitude = glm::length(force);
        const bool over = magnitude >= j.joint->breakForce() || glm::length(torque) >= j.joint->breakTorque();
        if (over) {
            RemoveJointConstraint(j);
            j.joint->MarkBroken();
            breaks_.push_back({j.joint, magnitude});
        } else if (!j.constraint->isEnabled()) {
            // Bullet compares every row, angular ones included, with the one impulse threshold; a torque
            // row over the force limit is not a break here, so switch the joint back on.
            j.constraint->setEnabled(true);
        }
        if (j.constraint) ProjectJoint(j);
    }
}

void BulletPhysicsWorld::DeliverJointBreaks() {
    auto pending = std::move(breaks_);
    breaks_.clear();
    for (const PendingBreak& br : pending) {
        Joint* joint = br.joint;
        if (joint->isDestroyed()) continue;
        GameObject& owner = joint->gameObject();
        std::vector<Component*> targets;
        for (const auto& c : owner.components()) targets.push_back(c.get());
        for (Component* c : targets)
            if (!c->isDestroyed() && c->isActiveAndEnabled()) c->OnJointBreak(br.force);
        world_.Destroy(*joint);
    }
}

}  // namespace hv::bt
