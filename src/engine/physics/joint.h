#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv {

class PhysicsWorld;
class RigidBody;

enum class JointMotion { Locked, Limited, Free };
enum class JointProjection { None, PositionAndRotation };
enum class JointKind { Configurable, Spring, Fixed };

inline constexpr float kUnbreakable = std::numeric_limits<float>::infinity();

// Links the body on this object to `connectedBody` (or to the world when null). When the force the
// joint carries reaches breakForce (N) or its torque reaches breakTorque (N·m), the joint breaks: every
// component on this object gets OnJointBreak(force) once and the joint component is destroyed.
class Joint : public Component {
public:
    virtual JointKind kind() const = 0;

    RigidBody* connectedBody() const { return connectedBody_; }
    void SetConnectedBody(RigidBody* body);
    // Anchor in this object's local space; the connected anchor in the connected body's (or world) space.
    glm::vec3 anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& local);
    glm::vec3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const glm::vec3& p);
    bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    // The joint's primary (x) axis and secondary (y) axis, local unless configured in world space.
    glm::vec3 axis() const { return axis_; }
    void SetAxis(const glm::vec3& a);
    glm::vec3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const glm::vec3& a);
    bool configuredInWorldSpace() const { return worldSpace_; }
    void SetConfiguredInWorldSpace(bool world);

    float breakForce() const { return breakForce_; }
    void SetBreakForce(float force);  // kUnbreakable (infinity) never breaks
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float torque);
    float massScale() const { return massScale_; }
    void SetMassScale(float scale);
    float connectedMassScale() const { return connectedMassScale_; }
    void SetConnectedMassScale(float scale);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool collide);
    bool enablePreprocessing() const { return enablePreprocessing_; }
    void SetEnablePreprocessing(bool on) { enablePreprocessing_ = on; }

    // What the joint applied to this object's body in the last step (N, N·m about the anchor).
    glm::vec3 currentForce() const { return currentForce_; }
    glm::vec3 currentTorque() const { return currentTorque_; }
    bool isBroken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;

    // --- Backend side -------------------------------------------------------------------------------
    // Bumped on any change that needs the constraint rebuilt; break limits have their own counter so
    // changing them (as a protected trailer hitch does every few steps) stays cheap.
    std::uint32_t shapeVersion() const { return shapeVersion_; }
    std::uint32_t breakVersion() const { return breakVersion_; }
    void MirrorFromSimulation(const glm::vec3& force, const glm::vec3& torque);
    void MarkBroken() { broken_ = true; }
    void SetRegisteredWorld(PhysicsWorld* world) { registeredWith_ = world; }
    PhysicsWorld* registeredWorld() const { return registeredWith_; }

protected:
    void Changed() { ++shapeVersion_; }

private:
    RigidBody* connectedBody_ = nullptr;
    glm::vec3 anchor_{0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    bool autoConnectedAnchor_ = true;
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 secondaryAxis_{0.0f, 1.0f, 0.0f};
    bool worldSpace_ = false;
    float breakForce_ = kUnbreakable;
    float breakTorque_ = kUnbreakable;
    float massScale_ = 1.0f;
    float connectedMassScale_ = 1.0f;
    bool enableCollision_ = false;
    bool enablePreprocessing_ = true;
    glm::vec3 currentForce_{0.0f};
    glm::vec3 currentTorque_{0.0f};
    bool broken_ = false;
    std::uint32_t shapeVersion_ = 0;
    std::uint32_t breakVersion_ = 0;
    PhysicsWorld* registeredWith_ = nullptr;
};

// Angular limits in degrees, linear in metres.
struct JointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

// Each of the six axes of the joint frame is locked, limited or free.
class ConfigurableJoint : public Joint {
public:
    JointKind kind() const override { return JointKind::Configurable; }

    JointMotion xMotion() const { return motion_[0]; }
    JointMotion yMotion() const { return motion_[1]; }
    JointMotion zMotion() const { return motion_[2]; }
    JointMotion angularXMotion() const { return motion_[3]; }
    JointMotion angularYMotion() const { return motion_[4]; }
    JointMotion angularZMotion() const { return motion_[5]; }
    // Index 0..2 linear x/y/z, 3..5 angular x/y/z.
    JointMotion motion(int axis) const { return motion_[axis]; }
    void SetMotion(int axis, JointMotion motion);
    void SetLinearMotion(JointMotion x, JointMotion y, JointMotion z);
    void SetAngularMotion(JointMotion x, JointMotion y, JointMotion z);

    JointLimit linearLimit() const { return linearLimit_; }
    void SetLinearLimit(const JointLimit& limit);
    JointLimit lowAngularXLimit() const { return lowAngularX_; }
    void SetLowAngularXLimit(const JointLimit& limit);
    JointLimit highAngularXLimit() const { return highAngularX_; }
    void SetHighAngularXLimit(const JointLimit& limit);
    JointLimit angularYLimit() const { return angularY_; }
    void SetAngularYLimit(const JointLimit& limit);
    JointLimit angularZLimit() const { return angularZ_; }
    void SetAngularZLimit(const JointLimit& limit);

    JointProjection projectionMode() const { return projection_; }
    void SetProjectionMode(JointProjection mode);
    float projectionDistance() const { return projectionDistance_; }  // m
    void SetProjectionDistance(float metres);
    float projectionAngle() const { return projectionAngle_; }  // degrees
    void SetProjectionAngle(float degrees);

private:
    JointMotion motion_[6] = {JointMotion::Free, JointMotion::Free, JointMotion::Free,
                              JointMotion::Free, JointMotion::Free, JointMotion::Free};
    JointLimit linearLimit_;
    JointLimit lowAngularX_;
    JointLimit highAngularX_;
    JointLimit angularY_;
    JointLimit angularZ_;
    JointProjection projection_ = JointProjection::None;
    float projectionDistance_ = 0.1f;
    float projectionAngle_ = 180.0f;
};

// Pulls the anchors together with a spring once they are further apart than maxDistance.
class SpringJoint : public Joint {
public:
    JointKind kind() const override { return JointKind::Spring; }
    float spring() const { return spring_; }  // N/m
    void SetSpring(float stiffness);
    float damper() const { return damper_; }  // N·s/m
    void SetDamper(float damping);
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetDistanceRange(float minDistance, float maxDistance);

private:
    float spring_ = 10.0f;
    float damper_ = 0.2f;
    float minDistance_ = 0.0f;
    float maxDistance_ = 0.0f;
};

// Holds the two bodies in their relative pose at the moment of joining.
class FixedJoint : public Joint {
public:
    JointKind kind() const override { return JointKind::Fixed; }
};

}  // namespace hv
