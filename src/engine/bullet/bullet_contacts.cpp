// Contact and trigger pairs: gathered from Bullet's manifolds after the step, compared with the last
// step's pairs and handed to components as enter/stay/exit.
#include <algorithm>

#include "engine/bullet/bt_convert.h"
#include "engine/bullet/bullet_physics_world.h"
#include "engine/core/game_object.h"

namespace hv::bt {

void BulletPhysicsWorld::GatherContacts() {
    previousPairs_.swap(pairs_);
    pairs_.clear();
    const float offset = settings_.contactOffset;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            if (pt.getDistance() > offset) continue;
            ColliderRec* c0 = ColliderFor(o0, pt.m_index0);
            ColliderRec* c1 = ColliderFor(o1, pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            // The broadphase filters whole bodies; a child collider on another layer is checked here.
            if (!settings_.collisionMatrix.Collides(c0->collider->gameObject().layer(),
                                                    c1->collider->gameObject().layer()))
                continue;
            const bool swapped = c0->id > c1->id;
            ColliderRec* first = swapped ? c1 : c0;
            ColliderRec* second = swapped ? c0 : c1;
            PairInfo& pair = pairs_[{first->id, second->id}];
            pair.first = first->id;
            pair.second = second->id;
            pair.trigger = first->collider->isTrigger() || second->collider->isTrigger();
            // Bullet's normal points from body 1 to body 0, i.e. towards c0.
            const glm::vec3 towardsFirst = ToGlm(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
            pair.impulseOnFirst += towardsFirst * pt.getAppliedImpulse();
            ContactPoint cp;
            cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            cp.normal = towardsFirst;
            cp.separation = pt.getDistance();
            pair.points.push_back(cp);
        }
    }
}

namespace {

// Contacts go to the collider's object and, when different, the object of the body it moves with.
void TargetsOf(const ColliderRec& rec, std::vector<GameObject*>& out) {
    out.clear();
    GameObject* own = &rec.collider->gameObject();
    if (rec.body != nullptr && rec.body->body != nullptr) out.push_back(&rec.body->body->gameObject());
    if (std::find(out.begin(), out.end(), own) == out.end()) out.push_back(own);
}

template <class Fn>
void ForEachListener(const std::vector<GameObject*>& objects, Fn&& fn) {
    std::vector<Component*> components;
    for (GameObject* go : objects)
        for (const auto& c : go->components()) components.push_back(c.get());
    for (Component* c : components)
        if (!c->isDestroyed() && c->isActiveAndEnabled()) fn(*c);
}

glm::vec3 PointVelocity(const ColliderRec& rec, const glm::vec3& point) {
    if (rec.body == nullptr || !rec.body->rb) return glm::vec3(0.0f);
    const glm::vec3 com = ToGlm(rec.body->rb->getCenterOfMassPosition());
    return rec.body->preStepVel + glm::cross(rec.body->preStepAngVel, point - com);
}

}  // namespace

void BulletPhysicsWorld::DeliverContacts() {
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        const PairInfo* pair;
    };
    std::vector<Event> events;
    for (const auto& [key, pair] : pairs_)
        events.push_back({previousPairs_.count(key) ? Phase::Stay : Phase::Enter, &pair});
    for (const auto& [key, pair] : previousPairs_)
        if (!pairs_.count(key)) events.push_back({Phase::Exit, &pair});

    std::vector<GameObject*> targets;
    for (const Event& ev : events) {
        // Look the colliders up again: a handler earlier in this loop may have removed one.
        auto find = [this](std::uint64_t id) -> ColliderRec* {
            auto it = colliderById_.find(id);
            return it == colliderById_.end() ? nullptr : it->second;
        };
        for (int side = 0; side < 2; ++side) {
            ColliderRec* self = find(side == 0 ? ev.pair->first : ev.pair->second);
            ColliderRec* other = find(side == 0 ? ev.pair->second : ev.pair->first);
            if (self == nullptr || other == nullptr || self->collider == nullptr ||
                other->collider == nullptr)
                break;
            TargetsOf(*self, targets);
            if (ev.pair->trigger) {
                TriggerContact tc;
                tc.other = &other->collider->gameObject();
                tc.otherCollider = other->collider;
                tc.otherLayer = tc.other->layer();
                ForEachListener(targets, [&](Component& c) {
                    switch (ev.phase) {
                        case Phase::Enter:
                            c.OnTriggerEnter(tc);
                            break;
                        case Phase::Stay:
                            c.OnTriggerStay(tc);
                            break;
                        case Phase::Exit:
                            c.OnTriggerExit(tc);
                            break;
                    }
                });
                continue;
            }
            Collision col;
            RigidBody* otherBody = other->body != nullptr ? other->body->body : nullptr;
            col.other = otherBody != nullptr ? &otherBody->gameObject() : &other->collider->gameObject();
            col.otherBody = otherBody != nullptr ? static_cast<Component*>(otherBody) : other->collider;
            col.otherCollider = other->collider;
            col.thisCollider = self->collider;
            col.otherLayer = col.other->layer();
            const float sign = side == 0 ? 1.0f : -1.0f;
            col.impulse = ev.pair->impulseOnFirst * sign;
            col.contacts = ev.pair->points;
            for (auto& p : col.contacts) p.normal *= sign;
            if (!col.contacts.empty()) {
                const glm::vec3 at = col.contacts.front().point;
                col.relativeVelocity = PointVelocity(*self, at) - PointVelocity(*other, at);
            }
            ForEachListener(targets, [&](Component& c) {
                switch (ev.phase) {
                    case Phase::Enter:
                        c.OnCollisionEnter(col);
                        break;
                    case Phase::Stay:
                        c.OnCollisionStay(col);
                        break;
                    case Phase::Exit:
                        c.OnCollisionExit(col);
                        break;
                }
            });
        }
    }
}

}  // namespace hv::bt
