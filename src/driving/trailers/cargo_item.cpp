#include "driving/trailers/cargo_item.h"

#include "driving/trailers/physics_layer_names.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace hv::driving {

void ParentOnEnter::Awake() {
    CargoLayer = CargoItemsLayer();
    TruckLayer = driving::TruckLayer();
    SelfRigidbody = gameObject().GetComponent<RigidBody>();
    if (SelfRigidbody == nullptr) return;
    InitialCenterOfMAss = SelfRigidbody->centerOfMass();
    if (IfCustomCenterOfMAss) SelfRigidbody->SetCenterOfMass(CenterOfMass);
    if (!FallingEnabled) SetHeld(true);
}

void ParentOnEnter::SetHeld(bool held) {
    // A held item touching its deck would shove the trailer through the ground, so it collides with
    // nothing until it is let go.
    std::vector<Collider*> shapes;
    gameObject().GetComponentsInChildren<Collider>(shapes, true);
    for (Collider* shape : shapes) shape->SetEnabled(!held);
    if (SelfRigidbody != nullptr) SelfRigidbody->SetIsKinematic(held);
}

void ParentOnEnter::Start() {
    AddJoints();
}

void ParentOnEnter::OnDestroy() {
    if (auto gone = std::move(OnItemDestroyed)) gone(gameObject());
}

bool ParentOnEnter::IsSettled() const {
    return FallingEnabled && time().time - fallingSince_ >= kSettleSeconds;
}

void ParentOnEnter::SetFallingEnabled(bool enabled) {
    if (enabled && !FallingEnabled) fallingSince_ = time().time;
    FallingEnabled = enabled;
    if (!enabled) {
        ActiveParent = nullptr;
        IsTrailerParent = false;
        FollowSlot();
    }
    SetHeld(!enabled);
    if (SelfRigidbody == nullptr) return;
    if (enabled && HomeTrailer != nullptr) {
        // Leave the slot moving with the trailer, not from a standstill.
        SelfRigidbody->SetVelocity(HomeTrailer->velocity());
        SelfRigidbody->SetAngularVelocity(HomeTrailer->angularVelocity());
    }
}

void ParentOnEnter::FollowSlot() {
    if (HomeTrailer == nullptr || HomeTrailer->isDestroyed()) return;
    const Transform& trailer = HomeTrailer->transform();
    transform().SetPositionAndRotation(trailer.TransformPoint(SlotPosition),
                                       trailer.rotation() * SlotRotation);
}

void ParentOnEnter::FixedUpdate() {
    if (!FallingEnabled) {
        FollowSlot();
        return;
    }
    if (IsTrailerParent && SelfRigidbody != nullptr) SelfRigidbody->AddForce({0.0f, -SimulatedWeight, 0.0f});
}

void ParentOnEnter::Touch(const Collision& c) {
    if (!FallingEnabled || c.other == nullptr || c.other->layer() == CargoLayer) return;
    ActiveParent = &c.other->transform();
    IsTrailerParent = c.other->layer() == TruckLayer;
}

void ParentOnEnter::OnCollisionExit(const Collision& c) {
    if (!FallingEnabled || c.other == nullptr || c.other->layer() == CargoLayer) return;
    if (ActiveParent == &c.other->transform()) {
        ActiveParent = nullptr;
        IsTrailerParent = false;
    }
}

void ParentOnEnter::AddJoints() {
    if (HomeTrailer == nullptr || (!AddSpringJoint && !AddFixedJoint)) return;
    if (AddSpringJoint) {
        SpringJoint& spring = gameObject().AddComponent<SpringJoint>();
        spring.SetConnectedBody(HomeTrailer);
        spring.SetSpring(static_cast<float>(SpringValue));
        spring.SetDamper(static_cast<float>(SpringDamperValue));
        spring.SetBreakForce(static_cast<float>(SpringBreakForceValue));
        spring.SetBreakTorque(static_cast<float>(SpringTorqueValue));
        spring.SetAutoConfigureConnectedAnchor(true);
        spring.SetEnableCollision(true);
        springJoint_ = &spring;
    }
    if (AddFixedJoint) {
        FixedJoint& fixed = gameObject().AddComponent<FixedJoint>();
        fixed.SetConnectedBody(HomeTrailer);
        fixed.SetBreakForce(static_cast<float>(FixedBreakForceValue));
        fixed.SetBreakTorque(static_cast<float>(FixedTorqueValue));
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
    if (OriginalRigidbody == nullptr) OriginalRigidbody = gameObject().GetComponent<RigidBody>();
}

void GibHandler::OnCollisionEnter(const Collision& c) {
    if (IsSmashed) return;
    if (const auto* rider = gameObject().GetComponent<ParentOnEnter>();
        rider != nullptr && !rider->IsSettled())
        return;
    const float step = time().fixedDeltaTime > 0.0f ? time().fixedDeltaTime : 1.0f / 80.0f;
    if (glm::length(c.impulse) / step >= SmashForce) SmashObject();
}

void GibHandler::SmashObject() {
    if (IsSmashed) return;
    if (OriginalObject != nullptr) OriginalObject->SetActive(false);
    if (GibObject != nullptr) GibObject->SetActive(true);
    IsSmashed = true;
}

void GibHandler::RepairObject() {
    if (GibObject != nullptr) GibObject->SetActive(false);
    if (OriginalObject != nullptr) OriginalObject->SetActive(true);
    IsSmashed = false;
}

}  // namespace hv::driving
