#pragma once

#include <vector>

#include "engine/bullet/bullet_physics_world.h"

namespace hv::bt {

// A ray that honours layer masks per collider (a body's children may sit on different layers) and can
// skip one object, e.g. a vehicle's own chassis.
class MaskedRay final : public btCollisionWorld::RayResultCallback {
public:
    struct Hit {
        btScalar fraction;
        btVector3 normal;
        const btCollisionObject* object;
        ColliderRec* collider;
    };

    MaskedRay(const BulletPhysicsWorld& world, LayerMask mask, TriggerQuery triggers, bool all,
              const btCollisionObject* ignore = nullptr)
        : world_(world), mask_(mask), triggers_(triggers), all_(all), ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignore_) return false;
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (tag == nullptr) return false;
        if (tag->collider != nullptr) return BulletPhysicsWorld::Accepts(tag->collider, mask_, triggers_);
        return tag->body != nullptr && tag->body->body != nullptr && !tag->body->children.empty();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = world_.ColliderFor(r.m_collisionObject, child);
        if (!BulletPhysicsWorld::Accepts(rec, mask_, triggers_)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all_) {
            hits.push_back({r.m_hitFraction, normal, r.m_collisionObject, rec});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction || hits.empty()) {
            hits.assign(1, {r.m_hitFraction, normal, r.m_collisionObject, rec});
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return r.m_hitFraction;
    }

    std::vector<Hit> hits;

private:
    const BulletPhysicsWorld& world_;
    LayerMask mask_;
    TriggerQuery triggers_;
    bool all_;
    const btCollisionObject* ignore_;
};

}  // namespace hv::bt
