#include "driving/trailers/cargo_item.h"

#include "driving/trailers/physics_layer_names.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {

void ParentOnEnter::Awake() {
    cargoLayer = CargoItemsLayer();
    truckLayer = driving::TruckLayer();
    selfRigidbody = gameObject().GetComponent<RigidBody>();
    if (selfRigidbody == nullptr) return;
    initialCenterOfMass = selfRigidbody->centerOfMass();
    if (hasCustomCenterOfMass) selfRigidbody->SetCenterOfMass(centerOfMass);
    if (!isFallingEnabled) SetHeld(true);
}

void ParentOnEnter::SetHeld(bool held) {
    // A held item touching its deck would shove the trailer through the ground, so it collides with
    // nothing until it is let go.
    std::vector<Collider*> shapes;
    gameObject().GetComponentsInChildren<Collider>(shapes, true);
    for (Collider* shape : shapes) shape->SetEnabled(!held);
    if (selfRigidbody != nullptr) selfRigidbody->SetIsKinematic(held);
}

void ParentOnEnter::Start() {
    AddJoints();
}

void ParentOnEnter::OnDestroy() {
    if (auto gone = std::move(onItemDestroyed)) gone(gameObject());
}

bool ParentOnEnter::IsSettled() const {
    return isFallingEnabled && time().time - fallingSince_ >= kSettleSeconds;
}

void ParentOnEnter::SetFallingEnabled(bool enabled) {
    if (enabled && !isFallingEnabled) fallingSince_ = time().time;
    isFallingEnabled = enabled;
    if (!enabled) {
        activeParent = nullptr;
        isTrailerParent = false;
        FollowSlot();
    }
    SetHeld(!enabled);
    if (selfRigidbody == nullptr) return;
    if (enabled && homeTrailer != nullptr) {
        // Leave the slot moving with the trailer, not from a standstill.
        selfRigidbody->SetVelocity(homeTrailer->velocity());
        selfRigidbody->SetAngularVelocity(homeTrailer->angularVelocity());
    }
}

void ParentOnEnter::FollowSlot() {
    if (homeTrailer == nullptr || homeTrailer->isDestroyed()) return;
    const Transform& trailer = homeTrailer->transform();
    transform().SetPositionAndRotation(trailer.TransformPoint(slotPosition),
                                       trailer.rotation() * slotRotation);
}

void ParentOnEnter::FixedUpdate() {
    if (!isFallingEnabled) {
        FollowSlot();
        return;
    }
    if (isTrailerParent && selfRigidbody != nullptr) selfRigidbody->AddForce({0.0f, -simulatedWeight, 0.0f});
}

void ParentOnEnter::Touch(const Collision& c) {
    if (!isFallingEnabled || c.other == nullptr || c.other->layer() == cargoLayer) return;
    activeParent = &c.other->transform();
    isTrailerParent = c.other->layer() == truckLayer;
}

void ParentOnEnter::OnCollisionExit(const Collision& c) {
    if (!isFallingEnabled || c.other == nullptr || c.other->layer() == cargoLayer) return;
    if (activeParent == &c.other->transform()) {
        activeParent = nullptr;
        isTrailerParent = false;
    }
}

void ParentOnEnter::AddJoints() {
    if (homeTrailer == nullptr || (!addSpringJoint && !addFixedJoint)) return;
    if (addSpringJoint) {
        SpringJoint& spring = gameObject().AddComponent<SpringJoint>();
        spring.SetConnectedBody(homeTrailer);
        spring.SetSpring(static_cast<float>(springValue));
        spring.SetDamper(static_cast<float>(springDamperValue));
        spring.SetBreakForce(static_cast<float>(springBreakForceValue));
        spring.SetBreakTorque(static_cast<float>(springTorqueValue));
        spring.SetAutoConfigureConnectedAnchor(true);
        spring.SetEnableCollision(true);
        springJoint_ = &spring;
    }
    if (addFixedJoint) {
        FixedJoint& fixed = gameObject().AddComponent<FixedJoint>();
        fixed.SetConnectedBody(homeTrailer);
        fixed.SetBreakForce(static_cast<float>(fixedBreakForceValue));
        fixed.SetBreakTorque(static_cast<float>(fixedTorqueValue));
        fixed.SetAutoConfigureConnectedAnchor(true);
        fixed.SetEnableCollision(true);
        fixedJoint_ = &fixed;
    }
}

void ParentOnEnter::ReCreateTheJointWithTrailer() {
    // A broken joint destroys itself, so only ones still attached are looked up and removed.
    if (FixedJoint* fixed = gameObject().GetComponent<FixedJoint>()) world().Destroy(*fixed);
    if (SpringJoint* spring = gameObject().GetComponent<SpringJoint>()) world().Destroy(*spring);
    fixedJoint_ = nullptr;
    springJoint_ = nullptr;
    AddJoints();
}

void GibHandler::Awake() {
    if (originalRigidbody == nullptr) originalRigidbody = gameObject().GetComponent<RigidBody>();
}

void GibHandler::OnCollisionEnter(const Collision& c) {
    if (isSmashed) return;
    if (const auto* rider = gameObject().GetComponent<ParentOnEnter>();
        rider != nullptr && !rider->IsSettled())
        return;
    const float step = time().fixedDeltaTime > 0.0f ? time().fixedDeltaTime : 1.0f / 80.0f;
    if (glm::length(c.impulse) / step >= smashForce) SmashObject();
}

void GibHandler::SmashObject() {
    if (isSmashed) return;
    if (originalObject != nullptr) originalObject->SetActive(false);
    if (gibObject != nullptr) gibObject->SetActive(true);
    isSmashed = true;
}

void GibHandler::RepairObject() {
    if (gibObject != nullptr) gibObject->SetActive(false);
    if (originalObject != nullptr) originalObject->SetActive(true);
    isSmashed = false;
}

}  // namespace hv::driving
