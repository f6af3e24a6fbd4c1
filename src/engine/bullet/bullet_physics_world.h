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

#include "engine/core/contact.h"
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
    int looseIndex = -1;  // in loose_ while outside any group
    int watchIndex = -1;  // in watch_ while in a group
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
    std::vector<std::pair<glm::vec3, glm::quat>> childPoses;  // each child's object relative to the body
    ObjectTag tag;
    glm::vec3 com{0.0f};  // object-local centre of mass in use
    bool shapeDirty = true;
    std::uint32_t settingsVersion = ~0u;
    bool written = false;
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1, 0, 0, 0};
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

// One contact pair between two colliders, keyed by their ids (lower first).
struct PairInfo {
    std::uint64_t first = 0, second = 0;
    bool trigger = false;
    glm::vec3 impulseOnFirst{0.0f};
    std::vector<ContactPoint> points;  // normals point towards the first collider
};

class BulletPhysicsWorld final : public PhysicsWorld {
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
    void UpdateAssociations();
    void RebuildBody(BodyRec& rec);
    void UpdateChildPoses(BodyRec& rec);
    bool BuildColliderShape(ColliderRec& rec);
    void UpdateStandalone(ColliderRec& rec);
    void RemoveStandalone(ColliderRec& rec);
    void UpdateGrouped(ColliderRec& rec);
    void SyncBodyIn(BodyRec& rec, float step);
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
    void PollStaticGroups();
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
    std::unordered_map<std::uint64_t, ColliderRec*> colliderById_;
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
    // Colliders outside any group, looked at one by one each step (the snapshot is what a step walks
    // while some of them join groups).
    std::vector<ColliderRec*> loose_, looseSnapshot_;
    // Grouped colliders, checked in one tight pass each step for what can change them: shape, pose and
    // layer, read straight from the scene. Maps hold thousands, and almost none ever change.
    struct GroupWatch {
        const Collider* collider;
        const GameObject* object;
        ColliderRec* rec;
        std::uint32_t shapeVersion;
        unsigned poseVersion;
        int layer;
    };
    std::vector<GroupWatch> watch_;
    std::vector<ColliderRec*> watchChanged_;

    std::map<std::pair<std::uint64_t, std::uint64_t>, PairInfo> pairs_, previousPairs_;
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
    bool associationsDirty_ = true;
    CollisionMatrix appliedMatrix_;
};

}  // namespace hv::bt
