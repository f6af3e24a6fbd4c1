/*
 * Finds a trailer near the truck's hitch, holds it there with a joint and lets it go again. A
 * repeating scan chooses the candidate and drives the link arrow, while the joint itself is built
 * from linkedTrailer, which the caller sets and slides onto the hitch beforehand. A new joint
 * starts out unbreakable, and FixedUpdate counts that protection down. The collision pairs
 * switched off between truck and trailer can outlast the joint, and come back once the two have
 * drawn apart.
 */
#include "driving/trailers/trailer_handler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game/game_manager.h"
#include "driving/trailers/cargo_item.h"
#include "driving/trailers/physics_layer_names.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/trailers/trailer_events.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::driving {

// Unsigned angle in degrees, 0 to 180. A vector of almost no length gives 0, so it counts as
// aligned. The clamp matters because rounding can push the cosine just past 1, where acos returns
// NaN.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

// Heights are dropped first, so a slope does not count as a turn. From +z to +x the cross
// product's y is 1 and the result +90; from +z to -x it is -90.
float SignedYawBetween(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a{from.x, 0.0f, from.z}, b{to.x, 0.0f, to.z};
    const float angle = AngleBetween(a, b);
    return glm::cross(a, b).y < 0.0f ? -angle : angle;
}

bool IsTrafficKnock(const Collision& c) {
    const Component* other = c.otherCollider != nullptr ? c.otherCollider : c.otherBody;
    return (other != nullptr && other->gameObject().CompareTag("AI")) ||
           (c.other != nullptr && c.other->CompareTag("AI"));
}

// An item without a ParentOnEnter has nothing to hold it to the deck, so it counts as loose.
bool IsLooseCargoKnock(const Collision& c) {
    if (c.other == nullptr || c.other->layer() != CargoItemsLayer()) return false;
    const auto* rider = c.other->GetComponent<ParentOnEnter>();
    return rider == nullptr || rider->IsLoose();
}

void TrailerHandler::Awake() {
    body_ = gameObject().GetComponent<RigidBody>();
    controller_ = gameObject().GetComponent<VehicleController>();
    if (controller_ != nullptr) {
        // Read once, so the controller must still carry the truck's own figures when this
        // component wakes; RestoreOwnPower writes these values back after a trailer has changed
        // them.
        ownDriveForce = controller_->maxDriveForce();
        ownMaxSpeed = controller_->maxSpeedForward();
    }
}

void TrailerHandler::RestoreOwnPower() {
    if (controller_ == nullptr || controller_->isDestroyed()) return;
    controller_->SetMaxDriveForce(ownDriveForce);
    controller_->SetMaxSpeedForward(ownMaxSpeed);
}

void TrailerHandler::OnEnable() {
    // Every enable returns the reach to its default, so a value set earlier does not survive a
    // disable.
    trailerLinkProximityThreshold = kDefaultProximityThreshold;
    StartRoutine(ScanRoutine());
}

Routine TrailerHandler::ScanRoutine() {
    for (;;) {
        co_await WaitForSecondsRealtime{kScanInterval};
        ScanForTrailer();
    }
}

// Raises the event only on a change, so the repeated scans do not flood the subscribers.
void TrailerHandler::SetIndicator(bool shown) {
    if (shown == isIndicatorShown) return;
    isIndicatorShown = shown;
    TrailerEvents::onLinkIndicatorChanged.Raise(shown);
}

glm::vec3 TrailerHandler::HitchPoint() const {
    const Transform& t = transform();
    return t.position() + t.forward() * containerForwardPos + t.up() * containerUpwardPos;
}

void TrailerHandler::ScanForTrailer() {
    ScanForTrailer(trailerLinkProximityThreshold);
}

// The angle is taken between the full forward vectors, so a difference in pitch uses up part of
// the allowance as well as yaw.
bool TrailerHandler::CanCouple(const TrailerData& trailer) const {
    if (!trailer.isAttachable || trailer.controllerComp == nullptr) return false;
    // 60 exactly still links despite rounding.
    return AngleBetween(trailer.controllerComp->transform().forward(), transform().forward()) <=
           kMaxLinkAngle + 1e-3f;
}

// The distance stays infinite when no scan is possible, which LinkTrailer turns into its general
// message.
void TrailerHandler::ScanForTrailer(float reach) {
    trailerCandidate.reset();
    nearestTrailerDistance = std::numeric_limits<float>::infinity();
    const core::GameManager* game = core::GameManager::Instance();
    const bool freeRoam = game == nullptr || game->Flow().Roaming() == core::RoamingState::FreeRoam;
    const TrailersManager* trailers = TrailersManager::Instance();
    if (!freeRoam || SelfJoint() != nullptr || trailers == nullptr) {
        SetIndicator(false);
        return;
    }
    const glm::vec3 hitch = HitchPoint();
    for (const auto& record : trailers->trailers) {
        if (record == nullptr || record->containerGo == nullptr) continue;
        const float distance = glm::distance(record->containerGo->transform().position(), hitch);
        // The nearest trailer wins even when it is out of reach or not attachable, so a refused
        // press can give the reason. With a reach of 3 and trailers at 5, 2 and 4, the first sets
        // the distance only, the second becomes the candidate and the third is skipped.
        if (distance >= nearestTrailerDistance) continue;
        nearestTrailerDistance = distance;
        trailerCandidate = distance <= reach ? record : nullptr;
    }
    // "Couple the trailer" promises that a press couples: not for a trailer that is not to be had or
    // not lined up (the press says why instead).
    SetIndicator(trailerCandidate != nullptr && CanCouple(*trailerCandidate));
}

ConfigurableJoint* TrailerHandler::SelfJoint() const {
    return gameObject().GetComponent<ConfigurableJoint>();
}

TrailerController* TrailerHandler::LinkedController() const {
    return linkedTrailer != nullptr ? linkedTrailer->controllerComp : nullptr;
}

// A repeated call restarts the count instead of adding to it. Without a joint nothing is marked.
void TrailerHandler::MarkUnbreakableTrailer(int fixedUpdates) {
    ConfigurableJoint* joint = SelfJoint();
    if (joint == nullptr) return;
    isTrailerUnbreakable = true;
    fixedUpdatesUntilBreakable = fixedUpdates;
    joint->SetBreakForce(kUnbreakable);
}

void TrailerHandler::FixedUpdate() {
    LiftKeepClearWhenApart();
    if (!isTrailerUnbreakable) return;
    ConfigurableJoint* joint = SelfJoint();
    if (joint == nullptr) return;
    // Tested before the decrement: a count of 3 goes to 2, then 1, and the third step restores the
    // normal break force. The count stands still while there is no joint.
    if (fixedUpdatesUntilBreakable-- <= 1) {
        joint->SetBreakForce(kBreakForce);
        fixedUpdatesUntilBreakable = 0;
        isTrailerUnbreakable = false;
    }
}

void TrailerHandler::OnCollisionEnter(const Collision& c) {
    if (c.other != nullptr && linkedTrailer != nullptr)
        log::Debug("trailers: the truck hit {} at {:.1f} m/s", c.other->name(),
                   glm::length(c.relativeVelocity));
    if (IsProtectedKnock(c)) MarkUnbreakableTrailer(kProtectedSteps);
}

void TrailerHandler::DestroyJoint() {
    if (ConfigurableJoint* joint = SelfJoint()) world().Destroy(*joint);
}

// Takes the load from linkedTrailer, so that must already be the record of the trailer passed in.
// Call it again after cargo respawns, since new bodies are not covered by the earlier call.
void TrailerHandler::KeepClearOf(TrailerController& trailer) {
    PhysicsWorld* physics = PhysicsWorld::Of(world());
    if (physics == nullptr || body_ == nullptr) return;
    std::vector<RigidBody*> bodies;
    if (trailer.Body() != nullptr) bodies.push_back(trailer.Body());
    if (linkedTrailer != nullptr)
        for (GameObject* item : linkedTrailer->items)
            if (item != nullptr && !item->isDestroyed())
                if (auto* body = item->GetComponent<RigidBody>()) bodies.push_back(body);
    // Bodies from the previous call that are no longer in the list collide with the truck again.
    for (RigidBody* body : keptClear_)
        if (body != nullptr && std::find(bodies.begin(), bodies.end(), body) == bodies.end())
            physics->IgnoreCollision(*body_, *body, false);
    for (RigidBody* body : bodies) physics->IgnoreCollision(*body_, *body, true);
    keptClear_.assign(bodies.begin(), bodies.end());
    keptClearOf_ = &trailer;
}

// After a separation the boxes may still overlap, and restoring contacts at once would throw them
// apart. A trailer that has been destroyed skips the distance test.
void TrailerHandler::LiftKeepClearWhenApart() {
    if (keptClear_.empty() || SelfJoint() != nullptr) return;
    if (const TrailerController* trailer = keptClearOf_) {
        // The truck's box reaches this far behind the hitch over the trailer's nose.
        constexpr float kApart = 4.0f;  // m from the hitch to the kingpin
        const glm::vec3 kingpin = trailer->transform().position();
        if (glm::distance(kingpin, transform().TransformPoint(jointAnchorPos)) < kApart) return;
    }
    StopKeepingClear();
}

void TrailerHandler::StopKeepingClear() {
    PhysicsWorld* physics = PhysicsWorld::Of(world());
    // Bodies already destroyed read null here; the physics world forgets their pairs itself.
    if (physics != nullptr && body_ != nullptr)
        for (RigidBody* body : keptClear_)
            if (body != nullptr) physics->IgnoreCollision(*body_, *body, false);
    keptClear_.clear();
    keptClearOf_.Reset();
}

// Removes the joint directly, without OnJointBreak, so the trailer's own break handling does not
// run.
void TrailerHandler::ReleaseTrailer() {
    DestroyJoint();
    StopKeepingClear();
    isTrailerUnbreakable = false;
    fixedUpdatesUntilBreakable = 0;
    linkedTrailer.reset();
    trailerCandidate.reset();
    RestoreOwnPower();
}

void TrailerHandler::RebuildJoint(bool forceAddJoint) {
    if (SelfJoint() != nullptr && !forceAddJoint) return;
    TrailerController* trailer = LinkedController();
    if (trailer == nullptr || trailer->Body() == nullptr) return;
    DestroyJoint();

    auto& joint = gameObject().AddComponent<ConfigurableJoint>();
    joint.SetConnectedBody(trailer->Body());
    joint.SetAnchor(jointAnchorPos);
    // The joint's x axis points up, so the angular X limits below govern yaw.
    joint.SetAxis({0.0f, 1.0f, 0.0f});
    joint.SetAutoConfigureConnectedAnchor(true);
    joint.SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.SetAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Locked);
    joint.SetProjectionMode(JointProjection::PositionAndRotation);
    joint.SetConfiguredInWorldSpace(true);
    // The limits count from the pose at joining, so take off the angle the trailer already has.
    const float b = SignedYawBetween(transform().forward(), trailer->transform().forward());
    // With a yaw limit of 90 and a trailer already turned by 20, the range becomes -110 to 70,
    // which is still 90 either way from straight.
    joint.SetLowAngularXLimit({-kYawLimit - b, 0.0f, 0.0f});
    joint.SetHighAngularXLimit({kYawLimit - b, 0.0f, 0.0f});
    joint.SetAngularYLimit({kPitchLimit, 0.0f, 0.0f});
    joint.SetConnectedMassScale(connectedMassScale);
    joint.SetEnablePreprocessing(false);
    joint.SetBreakForce(kUnbreakable);
    MarkUnbreakableTrailer(kProtectedSteps);
}

// Zero means a requested unlink, any other force a break reported by the physics. linkedTrailer is
// kept in both cases, so a later reset can still find the trailer and hitch it again.
void TrailerHandler::OnJointBreak(float breakForce) {
    ConfigurableJoint* joint = SelfJoint();
    // Nothing coupled: an unlink asked for again (level entry asks every time) must not break anything.
    if (joint == nullptr) return;
    // A requested unlink always separates; the protection only turns away breaks the physics reports,
    // so a spike while hitching cannot tear the trailer off.
    if (breakForce != 0.0f && std::isinf(joint->breakForce())) {
        // Forced, because the old joint is still found here and would otherwise end the rebuild
        // early. The new joint starts its protection afresh.
        RebuildJoint(true);
        return;
    }
    if (breakForce == 0.0f) DestroyJoint();
    isTrailerUnbreakable = false;
    fixedUpdatesUntilBreakable = 0;
    if (TrailerController* trailer = LinkedController()) trailer->OnTrailerBreak(breakForce);
    // Comes after the trailer's break handling, so that the truck's own power is the last value
    // written.
    if (breakForce == 0.0f) RestoreOwnPower();
}

}  // namespace hv::driving
