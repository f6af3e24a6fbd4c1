#pragma once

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
    void ReCreateTheJointWithTrailer();

    // Told when the item goes, whoever destroyed it, so the lists naming it can let go.
    std::function<void(GameObject&)> onItemDestroyed;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& c) override { Touch(c); }
    void OnCollisionStay(const Collision& c) override { Touch(c); }
    void OnCollisionExit(const Collision& c) override;

private:
    void Touch(const Collision& c);
    void SetHeld(bool held);
    void FollowSlot();
    void AddJoints();

    double fallingSince_ = 0.0;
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
