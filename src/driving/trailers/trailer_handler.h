#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace hv {
class ConfigurableJoint;
class RigidBody;
class VehicleController;
}  // namespace hv

namespace hv::driving {

class TrailerController;
struct TrailerData;

// The truck's side of the coupling, on the truck's root object: the hitch geometry, the trailer within
// reach (found by a scan every 0.2 s of real time), the joint that pulls the linked trailer and the few
// physics steps after a link or a knock from traffic during which that joint may not break.
class TrailerHandler : public Component {
public:
    static constexpr float kScanInterval = 0.2f;               // s, real time
    static constexpr float kDefaultProximityThreshold = 4.5f;  // m from the hitch point
    static constexpr float kBreakForce = 750000.0f;            // N once the protection is over
    static constexpr int kProtectedSteps = 5;
    static constexpr float kYawLimit = 80.0f;      // degrees either side of straight behind
    static constexpr float kPitchLimit = 15.0f;    // degrees
    static constexpr float kMaxLinkAngle = 60.0f;  // degrees between truck and trailer for a link
    // Metres beyond the prompt's reach that a press still couples: the truck may roll a little between
    // the prompt appearing and the press, most of all at a low frame rate.
    static constexpr float kSnapAssist = 1.0f;

    // Hitch geometry, in the truck's local frame (metres): the scan's hitch point and the joint anchor.
    float containerForwardPos = -2.0f;
    float containerUpwardPos = 1.25f;
    glm::vec3 jointAnchorPos{0.0f, 1.25f, -2.0f};
    float connectedMassScale = 1.0f;

    std::shared_ptr<TrailerData> linkedTrailer;  // the last one linked, kept after a break or unlink
    std::shared_ptr<TrailerData> trailerCandidate;
    bool isTrailerUnbreakable = false;
    int fixedUpdatesUntilBreakable = 0;
    float trailerLinkProximityThreshold = kDefaultProximityThreshold;
    bool isIndicatorShown = false;
    // The truck's own drive force (N) and top speed (km/h), read when the handler wakes: a trailer only
    // ever lends the truck its pulling limits, and these come back once the trailer is let go.
    float ownDriveForce = 0.0f;
    float ownMaxSpeed = 0.0f;

    RigidBody* Body() const { return body_; }
    VehicleController* Controller() const { return controller_; }
    // The coupling joint on the truck, or nothing.
    ConfigurableJoint* SelfJoint() const;
    TrailerController* LinkedController() const;
    glm::vec3 HitchPoint() const;

    // One pass of the candidate scan: the nearest trailer within `reach` of the hitch becomes the
    // candidate; the prompt shows only when a press would couple it.
    void ScanForTrailer();
    void ScanForTrailer(float reach);
    // The candidate passes every link check but reach: it may be coupled and the rig is lined up.
    bool CanCouple(const TrailerData& trailer) const;
    // Metres from the hitch to the nearest trailer at the last scan, in reach or not (infinite when none).
    float nearestTrailerDistance = 0.0f;
    void MarkUnbreakableTrailer(int fixedUpdates);
    // Joins the linked trailer; with a joint already there it does nothing unless forced, and a forced
    // rebuild replaces the old joint rather than stacking a second one on it.
    void RebuildJoint(bool forceAddJoint);
    void DestroyJoint();
    // Gives the truck back its own drive force and top speed.
    void RestoreOwnPower();
    // No contacts between the truck and the trailer with its load until they are apart again after
    // an unlink or a break.
    void KeepClearOf(TrailerController& trailer);
    bool IsKeepingClear() const { return !keptClear_.empty(); }
    // Lets go of the linked trailer before it is destroyed (a yard reset, a respawn, a truck change):
    // no joint pulling it, no bodies of it kept clear, no record of it. Safe when nothing is linked.
    void ReleaseTrailer();

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnJointBreak(float breakForce) override;

private:
    Routine ScanRoutine();
    void SetIndicator(bool shown);
    void LiftKeepClearWhenApart();
    void StopKeepingClear();

    RigidBody* body_ = nullptr;
    VehicleController* controller_ = nullptr;
    // The trailer and its load may be destroyed while kept clear; these read null then.
    std::vector<ObjectRef<RigidBody>> keptClear_;
    ObjectRef<TrailerController> keptClearOf_;
};

// A contact with a traffic car: its collider or object carries the "AI" tag.
bool IsTrafficKnock(const Collision& c);
// A contact with a loose cargo item (not lashed, nor being set down in its slot): one lying on the
// road or thrown about.
// Such a light, loose body wedged under a deck makes the same short solver spike as a traffic knock,
// not a real pull on the kingpin.
bool IsLooseCargoKnock(const Collision& c);
// A knock that must not tear the trailer off in the next few physics steps.
inline bool IsProtectedKnock(const Collision& c) {
    return IsTrafficKnock(c) || IsLooseCargoKnock(c);
}

// Signed angle in degrees from `from` to `to` about world up, both flattened; positive turns right.
float SignedYawBetween(const glm::vec3& from, const glm::vec3& to);
// Unsigned angle in degrees between two directions; 0 when either has no length.
float AngleBetween(const glm::vec3& a, const glm::vec3& b);

}  // namespace hv::driving
