// Contact and trigger pairs: gathered from Bullet's manifolds after the step and handed to components as
// enter/stay/exit. Pairs whose bodies both sleep (or rest on something static) are not looked at: Bullet
// does not touch their manifolds, so they keep their last contacts, hear no stay and cannot part.
#include <algorithm>

#include "engine/bullet/bt_convert.h"
#include "engine/bullet/bullet_physics_world.h"
#include "engine/core/game_object.h"

namespace hv::bt {

// Finds the Bullet object that carries this collider now: the group's object first, then the
// body's rigid body for a compound child, else the collider's own object. Null means the collider
// was detached or has no object.
const btCollisionObject* BulletPhysicsWorld::ObjectOf(const ColliderRec& rec) const {
    if (rec.collider == nullptr) return nullptr;
    if (rec.group != nullptr) return rec.group->object.get();
    if (rec.inCompound) return rec.body != nullptr ? rec.body->rb.get() : nullptr;
    return rec.standalone.get();
}

// True only when both objects exist, still have a broadphase handle and are inactive. An object
// taken out of the broadphase therefore never counts as resting, so its pairs can still part and
// get their exit.
bool BulletPhysicsWorld::Resting(const ContactPair& pair) const {
    const btCollisionObject* a = ObjectOf(*pair.first);
    const btCollisionObject* b = ObjectOf(*pair.second);
    return a != nullptr && b != nullptr && a->getBroadphaseHandle() != nullptr &&
           b->getBroadphaseHandle() != nullptr && !a->isActive() && !b->isActive();
}

// Removes pairs with a detached side without queuing an exit for them. Both records of a pair are
// read here, so they must still exist when this runs.
void BulletPhysicsWorld::DropPairsOfDetached() {
    if (pairs_.size() == 0) return;
    bool dropped = false;
    for (int s = 0; s < pairs_.SlotCount(); ++s) {
        const ContactPair& p = pairs_[s];
        if (p.used && (p.first->collider == nullptr || p.second->collider == nullptr)) {
            pairs_.Remove(s);
            dropped = true;
        }
    }
    // The index list must shrink with the table: if a freed slot were given to a new pair, a
    // leftover index would name that pair instead.
    if (dropped) std::erase_if(awakePairs_, [this](int s) { return !pairs_[s].used; });
}

void BulletPhysicsWorld::GatherContacts() {
    // Both flags are taken and reset up front, so a request made after this point counts for the
    // next gather.
    const bool all = gatherAll_;
    const bool woke = bodyWoke_;
    gatherAll_ = bodyWoke_ = false;
    seenPairs_.clear();
    const float offset = settings_.contactOffset;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // Bullet skipped this pair in the step (both inactive): its points are last step's.
        if (!all && !o0->isActive() && !o1->isActive()) continue;
        ColliderRec* last0 = nullptr;
        ColliderRec* last1 = nullptr;
        ContactPair* pair = nullptr;
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            // Bullet keeps points that are still slightly apart. With an offset of 0.01, a point
            // at distance 0.008 counts as touching and one at 0.02 does not.
            if (pt.getDistance() > offset) continue;
            // The point's child index picks the collider inside a compound, so one manifold
            // between two bodies can feed several pairs.
            ColliderRec* c0 = ColliderFor(o0, pt.m_index0);
            ColliderRec* c1 = ColliderFor(o1, pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            // A pair is keyed with the lower id first. Ids 7 and 3 give the pair (3, 7) whichever
            // body Bullet lists first, so the same pair is found again next step.
            const bool swapped = c0->id > c1->id;
            // Neighbouring points often share their colliders, so the lookup runs only when these
            // change. After a layer rejection pair stays null, and further points of the same two
            // colliders are dropped by the null check below.
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                pair = nullptr;
                // The broadphase filters whole bodies; a child collider on another layer is checked here.
                if (!settings_.collisionMatrix.Collides(c0->collider->gameObject().layer(),
                                                        c1->collider->gameObject().layer()))
                    continue;
                ColliderRec* first = swapped ? c1 : c0;
                ColliderRec* second = swapped ? c0 : c1;
                int slot = pairs_.Find(first->id, second->id);
                const bool added = slot < 0;
                if (added) slot = pairs_.Add(first->id, second->id);
                // Taken after Add and looked up again at each change of colliders, so no pointer
                // into the table is held across an Add.
                pair = &pairs_[slot];
                // The first sighting in this step resets the pair; later manifolds or point runs
                // of the same pair add to it. A new slot is reset whatever its seenStep holds.
                if (pair->seenStep != steps_ || added) {
                    pair->first = first;
                    pair->second = second;
                    pair->entered = added;
                    pair->seenStep = steps_;
                    pair->impulseOnFirst = glm::vec3(0.0f);
                    pair->points.clear();
                    pair->trigger = first->collider->isTrigger() || second->collider->isTrigger();
                    seenPairs_.push_back(slot);
                }
            }
            if (pair == nullptr) continue;
            // Bullet's normal points from body 1 to body 0, i.e. towards c0.
            const glm::vec3 towardsFirst = ToGlm(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
            // Sums the normal impulses only; Bullet keeps friction impulses in separate fields.
            pair->impulseOnFirst += towardsFirst * pt.getAppliedImpulse();
            ContactPoint cp;
            // The reported point lies midway between the two surfaces, which differ by the
            // separation.
            cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            cp.normal = towardsFirst;
            cp.separation = pt.getDistance();
            pair->points.push_back(cp);
        }
    }

    // Enter and stay in the order the pairs were met, then the pairs that parted.
    events_.clear();
    for (int s : seenPairs_) {
        const ContactPair& p = pairs_[s];
        if (p.entered)
            events_.push_back({Phase::Enter, s});
        else if (!Resting(p))
            events_.push_back({Phase::Stay, s});
    }
    // Being unseen proves parting only if the manifold was looked at. A resting pair was skipped
    // above unless all were gathered, so it is spared here in that case alone.
    auto parted = [&](int s) {
        const ContactPair& p = pairs_[s];
        return p.used && p.seenStep != steps_ && (all || !Resting(p));
    };
    // Sleeping pairs are missing from awakePairs_, so when a body woke, only a scan of all slots
    // finds those that parted. Otherwise the pairs seen in the last gather suffice.
    if (all || woke) {
        for (int s = 0; s < pairs_.SlotCount(); ++s)
            if (parted(s)) events_.push_back({Phase::Exit, s});
    } else {
        for (int s : awakePairs_)
            if (parted(s)) events_.push_back({Phase::Exit, s});
    }
    // Pairs not seen now sleep; they come back through the gather when Bullet wakes them.
    awakePairs_.swap(seenPairs_);
}

namespace {

// Contacts go to the collider's object and, when different, the object of the body it moves with.
void TargetsOf(const ColliderRec& rec, std::vector<GameObject*>& out) {
    out.clear();
    GameObject* own = &rec.collider->gameObject();
    // The body's object comes first, so its components hear the contact before those of a child
    // collider's object.
    if (rec.body != nullptr && rec.body->body != nullptr) out.push_back(&rec.body->body->gameObject());
    if (std::find(out.begin(), out.end(), own) == out.end()) out.push_back(own);
}

// A handler may add components: the list is copied first (into a buffer kept between calls).
void CollectListeners(const std::vector<GameObject*>& objects, std::vector<Component*>& out) {
    out.clear();
    for (GameObject* go : objects)
        for (const auto& c : go->components()) out.push_back(c.get());
}

template <class Fn>
void ForEachListener(const std::vector<Component*>& components, Fn&& fn) {
    for (Component* c : components)
        if (!c->isDestroyed() && c->isActiveAndEnabled()) fn(*c);
}

glm::vec3 PointVelocity(const ColliderRec& rec, const glm::vec3& point) {
    if (rec.body == nullptr || !rec.body->rb) return glm::vec3(0.0f);
    const glm::vec3 com = ToGlm(rec.body->rb->getCenterOfMassPosition());
    // Uses the velocities from before the step, since the solver has already changed the current
    // ones. Spin adds to them: turning at (0, 0, 2), a point at (1, 0, 0) from the centre of mass
    // gains (0, 2, 0).
    return rec.body->preStepVel + glm::cross(rec.body->preStepAngVel, point - com);
}

}  // namespace

// Tells both sides of each event, first then second. An exit carries the points and impulse of the
// last step in which the pair was seen, because only a new sighting resets them.
void BulletPhysicsWorld::DeliverContacts() {
    for (const ContactEvent& ev : events_) {
        // The pair's slot stays put while handlers run; a collider a handler detached reads null.
        const ContactPair& pair = pairs_[ev.slot];
        for (int side = 0; side < 2; ++side) {
            ColliderRec* self = side == 0 ? pair.first : pair.second;
            ColliderRec* other = side == 0 ? pair.second : pair.first;
            // Checked for each side, because a handler of the first side may have detached either
            // collider; the second side then hears nothing.
            if (self->collider == nullptr || other->collider == nullptr) break;
            TargetsOf(*self, targets_);
            CollectListeners(targets_, listeners_);
            // Stays recur while a pair touches, so the contact data is not built when no component
            // wants them. The listener check is repeated at the call, as one interested component
            // is enough to get past this.
            if (ev.phase == Phase::Stay &&
                std::none_of(listeners_.begin(), listeners_.end(), [&](const Component* c) {
                    return pair.trigger ? c->listensToTriggerStay() : c->listensToCollisionStay();
                }))
                continue;
            if (pair.trigger) {
                TriggerContact tc;
                tc.other = &other->collider->gameObject();
                tc.otherCollider = other->collider;
                tc.otherLayer = tc.other->layer();
                ForEachListener(listeners_, [&](Component& c) {
                    switch (ev.phase) {
                        case Phase::Enter:
                            c.OnTriggerEnter(tc);
                            break;
                        case Phase::Stay:
                            if (c.listensToTriggerStay()) c.OnTriggerStay(tc);
                            break;
                        case Phase::Exit:
                            c.OnTriggerExit(tc);
                            break;
                    }
                });
                continue;
            }
            Collision& col = collision_;
            RigidBody* otherBody = other->body != nullptr ? other->body->body : nullptr;
            col.other = otherBody != nullptr ? &otherBody->gameObject() : &other->collider->gameObject();
            col.otherBody = otherBody != nullptr ? static_cast<Component*>(otherBody) : other->collider;
            col.otherCollider = other->collider;
            col.thisCollider = self->collider;
            col.otherLayer = col.other->layer();
            // Impulse and normals are stored pointing towards the first collider. If the first
            // gets an impulse of (0, 5, 0), the second gets (0, -5, 0). The normals are flipped in
            // the copy, so the pair's own points stay intact.
            const float sign = side == 0 ? 1.0f : -1.0f;
            col.impulse = pair.impulseOnFirst * sign;
            col.contacts.assign(pair.points.begin(), pair.points.end());
            for (auto& p : col.contacts) p.normal *= sign;
            col.relativeVelocity = glm::vec3(0.0f);
            if (!col.contacts.empty()) {
                const glm::vec3 at = col.contacts.front().point;
                // Velocity of self as seen from other, at the first contact point only: falling at
                // (0, -3, 0) onto something without a rigid body gives (0, -3, 0).
                col.relativeVelocity = PointVelocity(*self, at) - PointVelocity(*other, at);
            }
            ForEachListener(listeners_, [&](Component& c) {
                switch (ev.phase) {
                    case Phase::Enter:
                        c.OnCollisionEnter(col);
                        break;
                    case Phase::Stay:
                        if (c.listensToCollisionStay()) c.OnCollisionStay(col);
                        break;
                    case Phase::Exit:
                        c.OnCollisionExit(col);
                        break;
                }
            });
        }
    }
    // Parted pairs are removed only after all handlers ran, as the events refer to them by slot.
    // awakePairs_ needs no pruning, since it now holds only pairs seen in this step.
    for (const ContactEvent& ev : events_)
        if (ev.phase == Phase::Exit) pairs_.Remove(ev.slot);
    events_.clear();
}

}  // namespace hv::bt
