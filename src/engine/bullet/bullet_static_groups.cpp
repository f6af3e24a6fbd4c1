// Static colliders shared out into groups: one compound Bullet object per patch of the map, layer and
// material, instead of one object each.
#include <cmath>

#include "engine/bullet/bullet_physics_world.h"
#include "engine/core/game_object.h"

namespace hv::bt {

namespace {

// Metres. A patch is small enough that a truck overlaps few groups' bounds, large enough that a city
// makes a few hundred groups rather than thousands of objects.
constexpr float kPatch = 256.0f;
// Longer shapes (road slabs, the ground) would stretch a group's bounds over half the map.
constexpr float kLargestGrouped = 160.0f;

}  // namespace

bool BulletPhysicsWorld::Groupable(const ColliderRec& c) const {
    if (c.body != nullptr || !c.usable || c.collider->isTrigger()) return false;
    const int type = c.shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
    btVector3 lo, hi;
    c.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    return size.x() <= kLargestGrouped && size.y() <= kLargestGrouped && size.z() <= kLargestGrouped;
}

void BulletPhysicsWorld::JoinStaticGroup(ColliderRec& c, const btTransform& pose) {
    const Collider& col = *c.collider;
    const btVector3& at = pose.getOrigin();
    const GroupKey key{static_cast<int>(std::floor(at.x() / kPatch)),
                       static_cast<int>(std::floor(at.z() / kPatch)), c.layer, col.friction(),
                       col.bounciness()};
    std::unique_ptr<StaticGroup>& slot = staticGroups_[key];
    if (!slot) {
        slot = std::make_unique<StaticGroup>();
        slot->compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, slot->compound.get(), btVector3(0, 0, 0));
        info.m_friction = key.friction;
        info.m_restitution = key.bounciness;
        slot->object = std::make_unique<btRigidBody>(info);
        slot->tag.group = slot.get();
        slot->object->setUserPointer(&slot->tag);
        slot->layer = key.layer;
    }
    StaticGroup& g = *slot;
    RemoveLoose(c);
    col.gameObject().SetWatcher(this);
    c.group = &g;
    c.groupChild = static_cast<int>(g.children.size());
    g.children.push_back(&c);
    g.compound->addChildShape(pose, c.shape.get());
    if (!g.changed) changedGroups_.push_back(&g);
    g.changed = true;
}

void BulletPhysicsWorld::LeaveStaticGroup(ColliderRec& c, bool wake) {
    StaticGroup& g = *c.group;
    if (wake && g.object->isInWorld()) {
        // Bullet renumbers the children behind the one taken out, and a sleeping body keeps its contact
        // points (with their child numbers) until it wakes: wake whatever touches the group.
        btVector3 lo, hi;
        g.object->getAabb(lo, hi);
        WakeBodiesTouching(lo, hi);
    }
    const int i = c.groupChild;
    g.compound->removeChildShapeByIndex(i);
    // The compound moved its last child into the gap; mirror that.
    g.children[i] = g.children.back();
    g.children[i]->groupChild = i;
    g.children.pop_back();
    c.group = nullptr;
    c.groupChild = -1;
    AddLoose(c);
    g.shrunk = true;
    if (!g.changed) changedGroups_.push_back(&g);
    g.changed = true;
}

void BulletPhysicsWorld::AddLoose(ColliderRec& c) {
    c.looseIndex = static_cast<int>(loose_.size());
    loose_.push_back(&c);
}

void BulletPhysicsWorld::RemoveLoose(ColliderRec& c) {
    const int i = c.looseIndex;
    if (i < 0) return;
    loose_[i] = loose_.back();
    loose_[i]->looseIndex = i;
    loose_.pop_back();
    c.looseIndex = -1;
}

void BulletPhysicsWorld::ObjectChanged(GameObject& object) {
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider == nullptr) continue;
        auto it = colliderIndex_.find(collider);
        if (it != colliderIndex_.end()) MarkStaticChanged(*it->second);
    }
}

void BulletPhysicsWorld::ColliderChanged(Collider& collider) {
    auto it = colliderIndex_.find(&collider);
    if (it == colliderIndex_.end()) return;
    ColliderRec& c = *it->second;
    // A collider that became (or stopped being) a trigger moves between its body's shape and its own.
    if (c.inCompound ? collider.isTrigger() : (c.body != nullptr && !collider.isTrigger()))
        QueueAssociation(c);
    if (c.inCompound && c.body != nullptr) c.body->shapeDirty = true;
    MarkStaticChanged(c);
}

void BulletPhysicsWorld::MarkStaticChanged(ColliderRec& c) {
    // Loose colliders are looked at every step anyway.
    if (c.group == nullptr || c.staticChanged) return;
    c.staticChanged = true;
    staticChanged_.push_back(&c);
}

void BulletPhysicsWorld::ApplyStaticChanges() {
    if (!staticChanged_.empty()) {
        staticApplying_.swap(staticChanged_);
        for (ColliderRec* c : staticApplying_) {
            c->staticChanged = false;
            // Out of its group and into the one for where and what it is now (or standing alone).
            if (c->collider != nullptr) UpdateStandalone(*c);
        }
        staticApplying_.clear();
    }
    FinishStaticGroups();
}

void BulletPhysicsWorld::ReleaseWatch(GameObject& object) {
    if (object.watcher() != this) return;
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider != nullptr && colliderIndex_.count(collider)) return;
    }
    object.SetWatcher(nullptr);
}

void BulletPhysicsWorld::FinishStaticGroups() {
    if (!changedGroups_.empty()) gatherAll_ = true;
    for (StaticGroup* g : changedGroups_) {
        g->changed = false;
        if (g->shrunk) g->compound->recalculateLocalAabb();
        g->shrunk = false;
        if (g->children.empty()) {
            if (g->object->isInWorld()) dynamics_->removeRigidBody(g->object.get());
        } else if (!g->object->isInWorld()) {
            dynamics_->addRigidBody(g->object.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
        } else {
            dynamics_->updateSingleAabb(g->object.get());
        }
    }
    changedGroups_.clear();
}

void BulletPhysicsWorld::RefilterStaticGroups() {
    gatherAll_ = true;
    // Re-adding an object re-runs the layer filter on all its pairs.
    for (auto& [key, g] : staticGroups_)
        if (g->object->isInWorld()) {
            dynamics_->removeRigidBody(g->object.get());
            dynamics_->addRigidBody(g->object.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
        }
}

}  // namespace hv::bt
