#pragma once

#include <algorithm>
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

    MaskedRay(const BulletPhysicsWorld& world, const btVector3& from, const btVector3& to, LayerMask mask,
              TriggerQuery triggers, bool all, const btCollisionObject* ignore = nullptr)
        : world_(world), from_(from), to_(to), mask_(mask), triggers_(triggers), all_(all), ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignore_) return false;
        if (!BulletPhysicsWorld::MayAccept(object, mask_, triggers_)) return false;
        // A lone box is answered here: Bullet's cast can miss a huge one outright (a short wheel ray
        // over the ground slab finds nothing), not only stop short of it.
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        btScalar fraction = 1;
        btVector3 normal(0, 1, 0);
        if (ExactBoxHit(object, -1, fraction, normal))
            const_cast<MaskedRay*>(this)->Record(object, -1, fraction, normal);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = world_.ColliderFor(r.m_collisionObject, child);
        if (!BulletPhysicsWorld::Accepts(rec, mask_, triggers_)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        ExactBoxHit(r.m_collisionObject, child, r.m_hitFraction, normal);
        return Record(r.m_collisionObject, child, r.m_hitFraction, normal);
    }

    std::vector<Hit> hits;

private:
    btScalar Record(const btCollisionObject* object, int child, btScalar fraction, const btVector3& normal) {
        ColliderRec* rec = world_.ColliderFor(object, child);
        if (!BulletPhysicsWorld::Accepts(rec, mask_, triggers_)) return m_closestHitFraction;
        if (all_) {
            hits.push_back({fraction, normal, object, rec});
            return m_closestHitFraction;
        }
        if (fraction < m_closestHitFraction || hits.empty()) {
            hits.assign(1, {fraction, normal, object, rec});
            m_closestHitFraction = fraction;
            m_collisionObject = object;
        }
        return fraction;
    }

    // Bullet casts rays at boxes with an iterative convex cast whose error grows with the box: on a
    // 2 km road slab it stops centimetres short. Boxes have an exact answer, so use it. False when the
    // ray misses the box or starts inside it (then `fraction` is left alone).
    bool ExactBoxHit(const btCollisionObject* object, int child, btScalar& fraction,
                     btVector3& normal) const {
        const btCollisionShape* shape = object->getCollisionShape();
        btTransform pose = object->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (child < 0 || child >= compound->getNumChildShapes()) return false;
            pose = pose * compound->getChildTransform(child);
            shape = compound->getChildShape(child);
        }
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btTransform inv = pose.inverse();
        const btVector3 o = inv * from_;
        const btVector3 d = inv.getBasis() * (to_ - from_);
        btScalar enter = 0, leave = 1;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(d[i]) < btScalar(1e-12)) {
                if (o[i] < -h[i] || o[i] > h[i]) return false;
                continue;
            }
            btScalar t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
            btScalar s = -1;
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1;
            }
            if (t0 > enter) {
                enter = t0;
                axis = i;
                side = s;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        if (axis < 0) return false;  // starts inside
        fraction = enter;
        btVector3 local(0, 0, 0);
        local[axis] = side;
        normal = pose.getBasis() * local;
        return true;
    }

    const BulletPhysicsWorld& world_;
    btVector3 from_, to_;
    LayerMask mask_;
    TriggerQuery triggers_;
    bool all_;
    const btCollisionObject* ignore_;
};

}  // namespace hv::bt
