#include "driving/trailers/cargo_item.h"

#include <limits>

#include "driving/trailers/physics_layer_names.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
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
    // A held item rides kinematically in its slot; its joints come once it has been let go and rests.
    lashPending_ = true;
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
        // A joint to a held (kinematic) item would pin the trailer to wherever the slot was last.
        ReCreateTheJointWithTrailer();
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
    TrackOnDeck();
    LashWhenAtRest();
    ShakeLooseWhenThrown();
    HoldInLashing();
    if (isTrailerParent && selfRigidbody != nullptr) selfRigidbody->AddForce({0.0f, -simulatedWeight, 0.0f});
}

bool ParentOnEnter::HasLiveHome() const {
    return homeTrailer != nullptr && !homeTrailer->isDestroyed() && selfRigidbody != nullptr;
}

float ParentOnEnter::DistanceFromSlot() const {
    if (!HasLiveHome()) return std::numeric_limits<float>::infinity();
    const glm::vec3 off =
        homeTrailer->transform().InverseTransformPoint(transform().position()) - slotPosition;
    return glm::length(glm::vec2(off.x, off.z));
}

bool ParentOnEnter::IsLoose() const {
    if (!isFallingEnabled || isLashed_) return false;
    return !(lashPending_ && DistanceFromSlot() <= kLashReach);
}

void ParentOnEnter::TrackOnDeck() {
    if (!HasLiveHome()) {
        hasDeckPlace_ = false;
        return;
    }
    // Motion against the deck from the item's place in the trailer's own frame, step to step: exact
    // however the trailer moves, with no need for its centre of mass.
    const glm::vec3 place = homeTrailer->transform().InverseTransformPoint(transform().position());
    const float dt = time().fixedDeltaTime > 0.0f ? time().fixedDeltaTime : 1.0f / 80.0f;
    deckSlip_ = hasDeckPlace_ ? (place - deckPlace_) / dt : glm::vec3(0.0f);
    deckPlace_ = place;
    hasDeckPlace_ = true;
}

void ParentOnEnter::LashWhenAtRest() {
    if (!lashPending_ || !IsSettled() || !hasDeckPlace_ || DistanceFromSlot() > kLashReach) return;
    // Lashed while still sliding or bouncing, it would be held in that motion's pose.
    if (glm::length(deckSlip_) > kLashSpeed) return;
    lashPending_ = false;
    isLashed_ = true;
    lashedAt_ = deckPlace_;
    pastCount_ = 0;
    AddJoints();
}

void ParentOnEnter::HoldInLashing() {
    if (!isLashed_) return;
    if (!HasLiveHome() || !hasDeckPlace_) {
        isLashed_ = false;
        return;
    }
    // A strap, not a weld: a stiff, damped pull back to where the item was lashed, only along the
    // deck (the deck itself carries the weight) and never more than kLashHoldG of the item's weight.
    // The trailer takes the opposite pull (through its centre: the pulls are small and mostly cancel).
    const float mass = selfRigidbody->mass();
    glm::vec3 pull = -((deckPlace_ - lashedAt_) * kLashStiffness + deckSlip_ * kLashDamping) * mass;
    pull.y = 0.0f;
    const float most = kLashHoldG * 9.81f * mass;
    if (const float size = glm::length(pull); size > most) pull *= most / size;
    const glm::vec3 world = homeTrailer->transform().rotation() * pull;
    selfRigidbody->AddForce(world);
    homeTrailer->AddForce(-world);
}

void ParentOnEnter::ShakeLooseWhenThrown() {
    if (!isLashed_ || selfRigidbody == nullptr) return;
    const glm::vec3 now = selfRigidbody->velocity();
    const auto slot = static_cast<std::size_t>(pastCount_ % kShakeSteps);
    const glm::vec3 then = pastVelocity_[slot];
    pastVelocity_[slot] = now;
    if (++pastCount_ <= kShakeSteps) return;
    const float dt = time().fixedDeltaTime > 0.0f ? time().fixedDeltaTime : 1.0f / 80.0f;
    const glm::vec3 a = (now - then) / (dt * static_cast<float>(kShakeSteps));
    const float sideways = glm::length(glm::vec2(a.x, a.z));
    if (sideways < kShakeLooseG * 9.81f) return;
    log::Debug("cargo: {} shaken loose ({:.1f} g)", gameObject().name(), sideways / 9.81f);
    isLashed_ = false;
}

void ParentOnEnter::OnJointBreak(float) {
    if (fixedJoint_ != nullptr && fixedJoint_->isBroken()) fixedJoint_ = nullptr;
    if (springJoint_ != nullptr && springJoint_->isBroken()) springJoint_ = nullptr;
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
    if (FixedJoint* fixed = gameObject().GetComponent<FixedJoint>();
        fixed != nullptr && !fixed->isDestroyed())
        world().Destroy(*fixed);
    if (SpringJoint* spring = gameObject().GetComponent<SpringJoint>();
        spring != nullptr && !spring->isDestroyed())
        world().Destroy(*spring);
    fixedJoint_ = nullptr;
    springJoint_ = nullptr;
    // Joined and lashed again where it rests, not mid-drop above the deck.
    isLashed_ = false;
    hasDeckPlace_ = false;
    lashPending_ = true;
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
