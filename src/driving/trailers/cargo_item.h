#pragma once

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace hv {
class FixedJoint;
class RigidBody;
class SpringJoint;
}  // namespace hv

namespace hv::driving {

// A cargo item riding on a trailer. Until the coupling lets it fall (FallingEnabled) it is held in its
// slot on the trailer, so parked and sliding trailers keep their load. Afterwards it is simulated on
// its own: it notes what it rests on and, while that is the coupled trailer, is pressed down by its
// simulated weight so it does not dance off over bumps.
//
// Items are never re-parented under the trailer's transform: both are simulated bodies, and a body
// under another moving body would be moved twice per step.
//
// Friction alone does not keep a load in place: boxes on a vibrating deck creep a centimetre or so
// a second, and after a few kilometres they walk off the edge in the first gentle curve. So once an
// item has come to rest in its slot after being let go it is lashed there: held back to that spot
// along the deck with a limited pull. It comes loose (until the trailer is reset) when it is thrown
// harder than careful driving ever throws it, as in a crash, a violent swerve or an emergency stop.
class ParentOnEnter : public Component {
public:
    Transform* activeParent = nullptr;
    float simulatedWeight = 800.0f;  // N
    bool isFallingEnabled = false;
    bool hasCustomCenterOfMass = false;
    glm::vec3 centerOfMass{0.0f};
    glm::vec3 initialCenterOfMass{0.0f};
    bool addSpringJoint = false;
    int springValue = 5000;
    int springDamperValue = 500;
    int springBreakForceValue = 5000;
    int springTorqueValue = 5000;
    bool addFixedJoint = false;
    int fixedBreakForceValue = 5000;
    int fixedTorqueValue = 5000;
    bool isTrailerParent = false;
    int cargoLayer = 12;
    int truckLayer = 11;
    RigidBody* selfRigidbody = nullptr;

    // The trailer body it was loaded on and its slot there (trailer-local), for holding it in place.
    RigidBody* homeTrailer = nullptr;
    glm::vec3 slotPosition{0.0f};
    glm::quat slotRotation{1.0f, 0.0f, 0.0f, 0.0f};

    static constexpr float kSettleSeconds = 0.5f;  // game time after letting go

    // Lets the item go (or holds it again): a held item is kinematic and follows its slot.
    void SetFallingEnabled(bool enabled);
    // Let go and no longer dropping the last few centimetres onto the deck.
    bool IsSettled() const;
    // Drops the item's joints and lashes it again once it rests in its slot.
    void ReCreateTheJointWithTrailer();
    // Held in place on its trailer.
    bool IsLashed() const { return isLashed_; }
    // Free to knock about: let go, and neither lashed nor still coming to rest in its slot.
    bool IsLoose() const;
    // Metres (deck plane) between the item and its slot on its home trailer; infinite without one.
    float DistanceFromSlot() const;

    static constexpr float kLashReach = 0.3f;  // m from the slot within which an item is lashed
    static constexpr float kLashSpeed = 0.3f;  // m/s against the deck below which it counts as at rest
    // The lashing's pull per kg: stiff enough that creep never shows, damped so it does not ring, and
    // at most kLashHoldG of the item's weight on top of what friction holds.
    static constexpr float kLashStiffness = 100.0f;  // N/m per kg
    static constexpr float kLashDamping = 20.0f;     // N·s/m per kg
    static constexpr float kLashHoldG = 0.5f;
    // Thrown sideways, forwards or backwards harder than this (in g, over kShakeSteps physics steps:
    // a crash, a violent swerve, an emergency stop from speed), a lashed item comes loose. Careful
    // braking and curves stay well below it; bumps and kerbs move it up and down, which does not count.
    static constexpr float kShakeLooseG = 0.7f;
    static constexpr int kShakeSteps = 8;

    // Told when the item goes, whoever destroyed it, so the lists naming it can let go.
    std::function<void(GameObject&)> onItemDestroyed;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& c) override { Touch(c); }
    void OnCollisionStay(const Collision& c) override { Touch(c); }
    void OnCollisionExit(const Collision& c) override;
    void OnJointBreak(float breakForce) override;

private:
    void Touch(const Collision& c);
    void SetHeld(bool held);
    void FollowSlot();
    void AddJoints();
    void LashWhenAtRest();
    void ShakeLooseWhenThrown();
    void HoldInLashing();
    void TrackOnDeck();
    bool HasLiveHome() const;

    double fallingSince_ = 0.0;
    bool lashPending_ = false;  // to be lashed (and its joints added) once it rests in its slot
    bool isLashed_ = false;
    glm::vec3 lashedAt_{0.0f};  // trailer-local
    // Where the item is in its trailer's frame and how fast it moves there, from the last step.
    glm::vec3 deckPlace_{0.0f};
    glm::vec3 deckSlip_{0.0f};
    bool hasDeckPlace_ = false;
    // The item's velocity over the last kShakeSteps steps while lashed, oldest first once full.
    std::array<glm::vec3, kShakeSteps> pastVelocity_{};
    int pastCount_ = 0;
    FixedJoint* fixedJoint_ = nullptr;
    SpringJoint* springJoint_ = nullptr;
};

// Breaks a smashable item into pieces when it is hit hard enough. The broken item keeps its body (a
// frozen one would stand in the world like a wall for the trailer it was riding on); it just no longer
// counts as cargo.
class GibHandler : public Component {
public:
    GameObject* originalObject = nullptr;  // the intact model
    GameObject* gibObject = nullptr;       // the pieces, shown once smashed
    RigidBody* originalRigidbody = nullptr;
    bool isSmashed = false;
    float smashForce = 5000.0f;  // N

    void SmashObject();
    void RepairObject();
    void Awake() override;
    void OnCollisionEnter(const Collision& c) override;
};

}  // namespace hv::driving
