#pragma once

#include <compare>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/bullet/contact_pairs.h"
#include "engine/core/contact.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/wheeled_body.h"

namespace hv::bt {

struct BodyRec;
struct ColliderRec;
struct StaticGroup;

// Stored as each Bullet object's user pointer: a body (compound of its solid colliders), one collider
// standing on its own (terrain, roads, triggers, carried shapes) or a group of small static colliders.
struct ObjectTag {
    BodyRec* body = nullptr;
    ColliderRec* collider = nullptr;
    StaticGroup* group = nullptr;
};

// Small static boxes and spheres (buildings, lamp posts, fences) in one patch of the map, on one layer
// and of one material, share a single Bullet object: Bullet walks every object it holds each step, and a
// map has thousands of these. Child i of the compound is children[i].
struct StaticGroup {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> object;
    std::vector<ColliderRec*> children;
    ObjectTag tag;
    int layer = 0;
    bool changed = false;  // queued for FinishStaticGroups
    bool shrunk = false;   // a child left: the bounds must be worked out afresh
};

struct ColliderRec {
    Collider* collider = nullptr;  // null once detached
    std::uint64_t id = 0;
    BodyRec* body = nullptr;       // the body it moves with, if any
    bool inCompound = false;       // part of the body's shape rather than standing alone
    StaticGroup* group = nullptr;  // the shared static object it is a child of, if any
    int groupChild = -1;
    int index = -1;              // in colliders_
    int looseIndex = -1;         // in loose_ while outside any group
    bool staticChanged = false;  // in staticChanged_, waiting to be brought up to date
    bool associating = false;    // in associate_, its body to be found again
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::shared_ptr<const HeightGrid> grid;
    std::unique_ptr<btRigidBody> standalone;
    ObjectTag tag;
    btTransform shapeOffset = btTransform::getIdentity();  // centre offset inside the collider's object
    std::uint32_t builtVersion = ~0u;
    glm::vec3 builtScale{1.0f};
    unsigned poseVersion = ~0u;
    int layer = -1;
    bool usable = false;
    bool errorLogged = false;
};

struct WheelRec;

struct BodyRec {
    RigidBody* body = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;            // the shape of a body without colliders
    std::vector<ColliderRec*> children;                       // compound child order
    std::vector<ColliderRec*> members;                        // every collider moving with it
    std::vector<std::pair<glm::vec3, glm::quat>> childPoses;  // each child's object relative to the body
    ObjectTag tag;
    glm::vec3 com{0.0f};  // object-local centre of mass in use
    bool shapeDirty = true;
    std::uint32_t settingsVersion = ~0u;
    bool written = false;
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1, 0, 0, 0};
    // The transform's version right after the simulation wrote it: equal means nobody moved it since.
    unsigned writtenVersion = ~0u;
    bool restingOut = false;        // asleep at the last write: nothing to write while it sleeps on
    bool sleptOut = false;          // asleep after the last step
    bool movableChildren = false;   // a collider on another object that may move on the body
    bool drawnFromWritten = false;  // posed for drawing from the simulation's own pose
    glm::vec3 prevPos{0.0f}, currPos{0.0f};
    glm::quat prevRot{1, 0, 0, 0}, currRot{1, 0, 0, 0};
    // The simulated pose put back after drawing, and the drawn pose it replaces while `drawn`.
    bool drawn = false;
    glm::vec3 simPos{0.0f}, drawnPos{0.0f};
    glm::quat simRot{1, 0, 0, 0}, drawnRot{1, 0, 0, 0};
    glm::vec3 preStepVel{0.0f}, preStepAngVel{0.0f};
    bool kinematic = false;
    int layer = -1;
};

struct JointRec {
    Joint* joint = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    std::uint32_t builtVersion = ~0u;
    btVector3 anchorInA{0, 0, 0};
    // The joint frames relative to each body's object (world for no body), kept so a body rebuilt for a
    // new mass or centre of mass keeps its joint where it was made rather than re-anchoring it.
    btTransform frameAInObject = btTransform::getIdentity();
    btTransform frameBInObject = btTransform::getIdentity();
    bool framesKnown = false;
    bool bodiesRebuilt = false;
    bool errorLogged = false;
};

class MaskedVehicleRaycaster;

struct WheelRec {
    WheeledBody* wheels = nullptr;
    std::uint64_t id = 0;
    BodyRec* body = nullptr;
    std::unique_ptr<MaskedVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::uint32_t builtVersion = ~0u;
    std::vector<WheelCommand> commands;
    std::vector<WheelState> states;
    std::vector<int> antiRollPartner;
};

class BulletPhysicsWorld final : public PhysicsWorld, private ObjectWatcher {
public:
    BulletPhysicsWorld(World& world, const PhysicsSettings& settings);
    ~BulletPhysicsWorld() override;

    PhysicsSettings& settings() override { return settings_; }
    const PhysicsSettings& settings() const override { return settings_; }

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask, TriggerQuery triggers) const override;
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask mask, TriggerQuery triggers) const override;
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                         TriggerQuery triggers) const override;
    std::vector<Collider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                      const glm::quat& rotation, LayerMask mask,
                                      TriggerQuery triggers) const override;

    void Attach(RigidBody& body) override;
    void Detach(RigidBody& body) override;
    void Attach(Collider& collider) override;
    void Detach(Collider& collider) override;
    void Attach(Joint& joint) override;
    void Detach(Joint& joint) override;
    void Attach(WheeledBody& wheels) override;
    void Detach(WheeledBody& wheels) override;
    void ColliderChanged(Collider& collider) override;
    void IgnoreCollision(const RigidBody& a, const RigidBody& b, bool ignore) override;
    bool IsCollisionIgnored(const RigidBody& a, const RigidBody& b) const override;
    std::uint64_t StepCount() const override { return steps_; }

    void FixedStep(World& world, float step) override;
    void BeforeLateUpdate(World& world, double alpha) override;
    void EndFrame(World& world) override;
    void HashState(StateHash& hash) const override;

    // Used by the filter callbacks, ray casts and the vehicle ray caster.
    bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    ColliderRec* ColliderFor(const btCollisionObject* object, int childIndex) const;
    // Collider passes the mask and trigger filter of a query.
    static bool Accepts(const ColliderRec* rec, LayerMask mask, TriggerQuery triggers);
    // Bullet object may hold a collider that passes the filter (checked again per collider on a hit).
    static bool MayAccept(const btCollisionObject* object, LayerMask mask, TriggerQuery triggers);
    btDiscreteDynamicsWorld& dynamics() const { return *dynamics_; }
    float currentStep() const { return step_; }

private:
    // bullet_bodies.cpp
    // Finds the body of each collider queued since: attached colliders, colliders under a body that came
    // or went, colliders that became or stopped being triggers. A map's thousands of others are left be.
    void UpdateAssociations();
    void QueueAssociation(ColliderRec& rec);
    void QueueAssociationsUnder(GameObject& object);
    void RebuildBody(BodyRec& rec);
    void UpdateChildPoses(BodyRec& rec);
    bool BuildColliderShape(ColliderRec& rec);
    void UpdateStandalone(ColliderRec& rec);
    void RemoveStandalone(ColliderRec& rec);
    void UpdateGrouped(ColliderRec& rec);
    void SyncBodyIn(BodyRec& rec, float step);
    void SyncBodyLayer(BodyRec& rec);
    void SyncBodyInputs(BodyRec& rec, float step);
    void SyncBodyOut(BodyRec& rec);
    void AddBodyToWorld(BodyRec& rec);
    void RemoveBodyFromWorld(BodyRec& rec);
    int LayerOf(const ObjectTag& tag) const;
    void WakeBodiesTouching(btVector3 lo, btVector3 hi);
    // bullet_static_groups.cpp
    bool Groupable(const ColliderRec& rec) const;
    void JoinStaticGroup(ColliderRec& rec, const btTransform& pose);
    void LeaveStaticGroup(ColliderRec& rec, bool wake);
    void FinishStaticGroups();
    void RefilterStaticGroups();
    // Grouped colliders are not polled: their objects and shapes say when they change (a move, a new
    // layer, a new size), and the changes are applied before the next step or query.
    void ObjectChanged(GameObject& object) override;
    void MarkStaticChanged(ColliderRec& rec);
    void ApplyStaticChanges();
    // Queries are const to callers, but must not see a grouped collider where or what it was.
    void ApplyStaticChangesForQuery() const { const_cast<BulletPhysicsWorld*>(this)->ApplyStaticChanges(); }
    // The object of a detached collider stops being watched once no collider of it is attached.
    void ReleaseWatch(GameObject& object);
    void AddLoose(ColliderRec& rec);
    void RemoveLoose(ColliderRec& rec);
    // bullet_joints.cpp
    bool BuildJoint(JointRec& rec, bool reuseFrames);
    void RemoveJointConstraint(JointRec& rec);
    void JointsPreStep(float step);
    void JointsPostStep(float step);
    void ProjectJoint(JointRec& rec);
    // bullet_vehicles.cpp
    bool BuildVehicle(WheelRec& rec);
    void RemoveVehicle(WheelRec& rec);
    void VehiclesPreStep(float step);
    void VehiclesPostStep(float step);
    // bullet_contacts.cpp
    void GatherContacts();
    void DeliverContacts();
    void DeliverJointBreaks();
    // The Bullet object a collider's contacts come from, if it is in the simulation.
    const btCollisionObject* ObjectOf(const ColliderRec& rec) const;
    // Both sides asleep or static: Bullet leaves their contacts as they were.
    bool Resting(const ContactPair& pair) const;
    // Pairs naming detached colliders go before their records are freed.
    void DropPairsOfDetached();

    void PreStep(float step);
    void PostStep(float step);
    void FlushGraveyard();
    BodyRec* FindBody(const RigidBody* body) const;

    World& world_;
    PhysicsSettings settings_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<std::unique_ptr<JointRec>> joints_;
    std::vector<std::unique_ptr<WheelRec>> vehicles_;
    std::unordered_map<const RigidBody*, BodyRec*> bodyIndex_;
    std::unordered_map<const Collider*, ColliderRec*> colliderIndex_;
    // Detached records wait here until nothing in Bullet can point at their shapes any more.
    std::vector<std::unique_ptr<ColliderRec>> colliderGraveyard_;
    std::vector<std::unique_ptr<BodyRec>> bodyGraveyard_;
    // Keyed by patch, layer and material; std::map so groups enter Bullet in the same order every run.
    struct GroupKey {
        int x, z, layer;
        float friction, bounciness;
        auto operator<=>(const GroupKey&) const = default;
    };
    std::map<GroupKey, std::unique_ptr<StaticGroup>> staticGroups_;
    std::vector<StaticGroup*> changedGroups_;
    // Colliders standing on their own (in no group and no body's shape), looked at one by one each step
    // (the snapshot is what a step walks while some of them join groups).
    std::vector<ColliderRec*> loose_, looseSnapshot_;
    // Grouped colliders told changed since they were last brought up to date; maps hold thousands and
    // almost none ever change. The second list is what an update walks while it may add to the first.
    std::vector<ColliderRec*> staticChanged_, staticApplying_;

    ContactPairs pairs_;
    // Pairs seen by the last gather (the ones that may part in this step) and by this one.
    std::vector<int> awakePairs_, seenPairs_;
    // Something took objects or pairs out of Bullet behind its back (a removal, a re-filter, a moved
    // static shape): the next gather reads every manifold, sleeping ones too, so no pair outlives its
    // contacts.
    bool gatherAll_ = true;
    // A body woke since the last gather: the pairs left alone while it slept may have lost their
    // contacts (it was teleported off), so every pair not seen is checked once.
    bool bodyWoke_ = false;
    // Reused each step so handing out contacts allocates nothing.
    enum class Phase { Enter, Stay, Exit };
    struct ContactEvent {
        Phase phase;
        int slot;
    };
    std::vector<ContactEvent> events_;
    std::vector<GameObject*> targets_;
    std::vector<Component*> listeners_;
    Collision collision_;
    struct PendingBreak {
        Joint* joint;
        float force;
    };
    std::vector<PendingBreak> breaks_;
    // Keyed by address, lower first; the references tell a pair whose body was freed (and whose address
    // a new body may now have) from a live one.
    struct IgnoredPair {
        ObjectRef<const RigidBody> a, b;
    };
    std::map<std::pair<const RigidBody*, const RigidBody*>, IgnoredPair> ignoredPairs_;

    std::uint64_t nextId_ = 1;
    std::uint64_t steps_ = 0;
    float step_ = 1.0f / 80.0f;
    std::vector<ColliderRec*> associate_;
    CollisionMatrix appliedMatrix_;
};

}  // namespace hv::bt
