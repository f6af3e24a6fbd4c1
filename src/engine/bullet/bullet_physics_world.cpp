#include "engine/bullet/bullet_physics_world.h"

#include <algorithm>

#include "engine/bullet/bt_convert.h"
#include "engine/bullet/masked_vehicle_raycaster.h"
#include "engine/bullet/resting_dynamics_world.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/vehicle/wheeled_body.h"

namespace hv {

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(World& world, const PhysicsSettings& settings) {
    return std::make_unique<bt::BulletPhysicsWorld>(world, settings);
}

namespace bt {

namespace {

// Layer matrix and body kinds decide broadphase pairs...
class LayerPairFilter final : public btOverlapFilterCallback {
public:
    explicit LayerPairFilter(const BulletPhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return world_.ShouldCollide(static_cast<const btCollisionObject*>(a->m_clientObject),
                                    static_cast<const btCollisionObject*>(b->m_clientObject));
    }

private:
    const BulletPhysicsWorld& world_;
};

// ...and are asked again every step, so a layer change takes effect on pairs that already exist.
class LayerDispatcher final : public btCollisionDispatcher {
public:
    LayerDispatcher(btCollisionConfiguration* config, const BulletPhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && world_.ShouldCollide(a, b);
    }

private:
    const BulletPhysicsWorld& world_;
};

// Average friction like most engines' default instead of Bullet's product, which makes two 0.6
// surfaces as slippery as ice.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar MaxRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

BulletPhysicsWorld::BulletPhysicsWorld(World& world, const PhysicsSettings& settings)
    : world_(world), settings_(settings) {
    if (!(settings_.fixedStep > 0.0f)) {
        log::Error("physics: step {} is not positive; using 1/80 s", settings_.fixedStep);
        settings_.fixedStep = 1.0f / 80.0f;
    }
    step_ = settings_.fixedStep;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &MaxRestitution;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<LayerDispatcher>(config_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<LayerPairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<RestingDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    dynamics_->setGravity(ToBt(settings_.gravity));
    // Maps hold tens of thousands of static colliders; only moving bodies need their bounds refreshed each
    // step. Static and carried colliders refresh theirs when their pose changes (UpdateStandalone).
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getSolverInfo().m_numIterations = std::max(1, settings_.solverIterations);
    // Same input, same output: no random order in the solver.
    dynamics_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world_.SetFixedDeltaTime(settings_.fixedStep);
    world_.AddSystem(this);
    // Components enabled before the simulation existed had nobody to attach to.
    for (RigidBody* b : world_.FindObjectsOfType<RigidBody>()) Attach(*b);
    for (Collider* c : world_.FindObjectsOfType<Collider>()) Attach(*c);
    for (Joint* j : world_.FindObjectsOfType<Joint>())
        if (!j->isBroken()) Attach(*j);
    for (WheeledBody* w : world_.FindObjectsOfType<WheeledBody>()) Attach(*w);
}

BulletPhysicsWorld::~BulletPhysicsWorld() {
    world_.RemoveSystem(this);
    for (auto& j : joints_) {
        RemoveJointConstraint(*j);
        if (j->joint) j->joint->SetRegisteredWorld(nullptr);
    }
    for (auto& v : vehicles_) {
        RemoveVehicle(*v);
        if (v->wheels) v->wheels->SetRegisteredWorld(nullptr);
    }
    for (auto& c : colliders_) {
        if (c->group != nullptr) LeaveStaticGroup(*c, false);
        RemoveStandalone(*c);
        if (c->collider) {
            c->collider->SetRegisteredWorld(nullptr);
            if (c->collider->gameObject().watcher() == this) c->collider->gameObject().SetWatcher(nullptr);
        }
    }
    for (auto& [key, g] : staticGroups_)
        if (g->object->isInWorld()) dynamics_->removeRigidBody(g->object.get());
    for (auto& b : bodies_) {
        RemoveBodyFromWorld(*b);
        if (b->body) b->body->SetRegisteredWorld(nullptr);
    }
    joints_.clear();
    vehicles_.clear();
    bodies_.clear();
    colliders_.clear();
    colliderGraveyard_.clear();
    bodyGraveyard_.clear();
}

BodyRec* BulletPhysicsWorld::FindBody(const RigidBody* body) const {
    if (body == nullptr) return nullptr;
    auto it = bodyIndex_.find(body);
    return it == bodyIndex_.end() ? nullptr : it->second;
}

void BulletPhysicsWorld::Attach(RigidBody& body) {
    if (bodyIndex_.count(&body)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->body = &body;
    rec->id = nextId_++;
    rec->tag.body = rec.get();
    bodyIndex_[&body] = rec.get();
    bodies_.push_back(std::move(rec));
    body.SetRegisteredWorld(this);
    // The colliders on its object and below may move with it now.
    QueueAssociationsUnder(body.gameObject());
}

void BulletPhysicsWorld::Detach(RigidBody& body) {
    body.SetRegisteredWorld(nullptr);
    auto it = bodyIndex_.find(&body);
    if (it == bodyIndex_.end()) return;
    BodyRec* rec = it->second;
    bodyIndex_.erase(it);
    for (auto& j : joints_)
        if (j->a == rec || j->b == rec) {
            RemoveJointConstraint(*j);
            j->a = j->b = nullptr;
            j->builtVersion = ~0u;  // rebuilt once the body is back
        }
    for (auto& v : vehicles_)
        if (v->body == rec) RemoveVehicle(*v);
    // Its colliders go to the body above, if any, or stand still.
    for (ColliderRec* c : rec->members) {
        c->body = nullptr;
        c->tag.body = nullptr;
        QueueAssociation(*c);
    }
    rec->members.clear();
    RemoveBodyFromWorld(*rec);
    rec->body = nullptr;
    // A destroyed body's address may come back with the next one; it must not inherit the pairs.
    if (body.isDestroyed())
        std::erase_if(ignoredPairs_, [&body](const auto& entry) {
            return entry.first.first == &body || entry.first.second == &body;
        });
    auto pos = std::find_if(bodies_.begin(), bodies_.end(), [rec](const auto& p) { return p.get() == rec; });
    bodyGraveyard_.push_back(std::move(*pos));
    bodies_.erase(pos);
}

void BulletPhysicsWorld::Attach(Collider& collider) {
    if (colliderIndex_.count(&collider)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &collider;
    rec->id = nextId_++;
    rec->tag.collider = rec.get();
    colliderIndex_[&collider] = rec.get();
    AddLoose(*rec);
    rec->index = static_cast<int>(colliders_.size());
    QueueAssociation(*rec);
    colliders_.push_back(std::move(rec));
    collider.SetRegisteredWorld(this);
}

void BulletPhysicsWorld::Detach(Collider& collider) {
    collider.SetRegisteredWorld(nullptr);
    auto it = colliderIndex_.find(&collider);
    if (it == colliderIndex_.end()) return;
    ColliderRec* rec = it->second;
    colliderIndex_.erase(it);
    if (rec->staticChanged) std::erase(staticChanged_, rec);
    rec->staticChanged = false;
    if (rec->associating) std::erase(associate_, rec);
    rec->associating = false;
    if (rec->body != nullptr) std::erase(rec->body->members, rec);
    RemoveStandalone(*rec);
    RemoveLoose(*rec);
    ReleaseWatch(collider.gameObject());
    if (rec->body != nullptr && rec->inCompound) {
        // The compound still points at this shape: take it out now so queries before the next step
        // cannot touch it, and rebuild the body's mass properties at the next step.
        if (rec->body->compound && rec->shape) rec->body->compound->removeChildShape(rec->shape.get());
        std::erase(rec->body->children, rec);
        rec->body->shapeDirty = true;
    }
    rec->collider = nullptr;
    // A map holds tens of thousands: leaving it must not search the list for each one.
    const int at = rec->index;
    colliderGraveyard_.push_back(std::move(colliders_[at]));
    if (at + 1 < static_cast<int>(colliders_.size())) {
        colliders_[at] = std::move(colliders_.back());
        colliders_[at]->index = at;
    }
    colliders_.pop_back();
    rec->index = -1;
}

void BulletPhysicsWorld::Attach(Joint& joint) {
    for (auto& j : joints_)
        if (j->joint == &joint) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = &joint;
    rec->id = nextId_++;
    joints_.push_back(std::move(rec));
    joint.SetRegisteredWorld(this);
}

void BulletPhysicsWorld::Detach(Joint& joint) {
    joint.SetRegisteredWorld(nullptr);
    auto pos =
        std::find_if(joints_.begin(), joints_.end(), [&](const auto& p) { return p->joint == &joint; });
    if (pos == joints_.end()) return;
    RemoveJointConstraint(**pos);
    std::erase_if(breaks_, [&](const PendingBreak& b) { return b.joint == &joint; });
    joints_.erase(pos);
}

void BulletPhysicsWorld::Attach(WheeledBody& wheels) {
    for (auto& v : vehicles_)
        if (v->wheels == &wheels) return;
    auto rec = std::make_unique<WheelRec>();
    rec->wheels = &wheels;
    rec->id = nextId_++;
    vehicles_.push_back(std::move(rec));
    wheels.SetRegisteredWorld(this);
}

void BulletPhysicsWorld::Detach(WheeledBody& wheels) {
    wheels.SetRegisteredWorld(nullptr);
    auto pos =
        std::find_if(vehicles_.begin(), vehicles_.end(), [&](const auto& p) { return p->wheels == &wheels; });
    if (pos == vehicles_.end()) return;
    RemoveVehicle(**pos);
    vehicles_.erase(pos);
}

void BulletPhysicsWorld::FlushGraveyard() {
    if (!colliderGraveyard_.empty()) DropPairsOfDetached();
    colliderGraveyard_.clear();
    bodyGraveyard_.clear();
}

void BulletPhysicsWorld::PreStep(float step) {
    if (!associate_.empty()) UpdateAssociations();
    if (!(appliedMatrix_ == settings_.collisionMatrix)) {
        // The layer matrix changed: every pair must be filtered afresh (see SyncBodyIn).
        appliedMatrix_ = settings_.collisionMatrix;
        for (auto& b : bodies_) b->layer = -2;
        for (auto& c : colliders_)
            if (c->group == nullptr) c->layer = -2;
        RefilterStaticGroups();
    }
    // A changed collider of a body has marked it (ColliderChanged).
    for (auto& b : bodies_) {
        if (b->settingsVersion != b->body->settingsVersion()) b->shapeDirty = true;
        if (b->shapeDirty)
            RebuildBody(*b);
        else
            UpdateChildPoses(*b);
    }
    FlushGraveyard();
    looseSnapshot_ = loose_;
    for (ColliderRec* c : looseSnapshot_) UpdateStandalone(*c);
    ApplyStaticChanges();
    for (auto& b : bodies_) SyncBodyIn(*b, step);
    JointsPreStep(step);
    VehiclesPreStep(step);
}

void BulletPhysicsWorld::PostStep(float step) {
    // Joints first: projection may still move a body before its pose goes out to the scene.
    JointsPostStep(step);
    for (auto& b : bodies_) SyncBodyOut(*b);
    VehiclesPostStep(step);
    GatherContacts();
}

void BulletPhysicsWorld::FixedStep(World&, float step) {
    if (!(step > 0.0f)) return;
    step_ = step;
    PreStep(step);
    // maxSubSteps 0: exactly one internal step of `step` seconds, no interpolation inside Bullet.
    dynamics_->stepSimulation(step, 0, step);
    ++steps_;
    PostStep(step);
    // Contacts first: a knock that renews a joint's protection in this step must be seen before the
    // joint's break from the same step is handed out.
    DeliverContacts();
    DeliverJointBreaks();
}

void BulletPhysicsWorld::BeforeLateUpdate(World&, double alpha) {
    const float a = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    for (auto& b : bodies_) {
        b->drawn = false;
        if (!b->rb || b->body->interpolation() != Interpolation::Interpolate) continue;
        Transform& t = b->body->transform();
        // Where the simulation last left it; anything else is a move by the game since (a teleport), which
        // is drawn where the game put it and never pulled back.
        const glm::vec3 lastPos = b->kinematic ? b->currPos : b->writtenPos;
        const glm::quat lastRot = b->kinematic ? b->currRot : b->writtenRot;
        if (!SamePose(t.position(), t.rotation(), lastPos, lastRot)) continue;
        b->drawnFromWritten = !b->kinematic && t.version() == b->writtenVersion;
        b->simPos = t.position();
        b->simRot = t.rotation();
        t.SetPositionAndRotation(glm::mix(b->prevPos, b->currPos, a), glm::slerp(b->prevRot, b->currRot, a));
        b->drawnPos = t.position();
        b->drawnRot = t.rotation();
        b->drawn = true;
    }
}

void BulletPhysicsWorld::EndFrame(World&) {
    for (auto& b : bodies_) {
        if (!b->drawn) continue;
        b->drawn = false;
        Transform& t = b->body->transform();
        // Moved by the game while drawn: that move stands.
        if (!SamePose(t.position(), t.rotation(), b->drawnPos, b->drawnRot)) continue;
        t.SetPositionAndRotation(b->simPos, b->simRot);
        // Back to the simulation's own pose: the next step may take it as untouched.
        if (b->drawnFromWritten) {
            b->writtenPos = t.position();
            b->writtenRot = t.rotation();
            b->writtenVersion = t.version();
        }
    }
}

void BulletPhysicsWorld::HashState(StateHash& hash) const {
    hash.Add(static_cast<std::uint64_t>(steps_));
    for (const auto& b : bodies_) {
        if (!b->rb) continue;
        const btTransform& t = b->rb->getCenterOfMassTransform();
        hash.Add(ToGlm(t.getOrigin()));
        hash.Add(ToGlm(t.getRotation()));
        hash.Add(ToGlm(b->rb->getLinearVelocity()));
        hash.Add(ToGlm(b->rb->getAngularVelocity()));
    }
    for (const auto& j : joints_) hash.Add(j->constraint != nullptr);
}

}  // namespace bt
}  // namespace hv
