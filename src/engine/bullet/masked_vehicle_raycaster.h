#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "engine/bullet/masked_ray.h"

namespace hv::bt {

// Wheel rays: skip the chassis itself and triggers, stand on whatever the ground mask allows.
class MaskedVehicleRaycaster final : public btVehicleRaycaster {
public:
    MaskedVehicleRaycaster(const BulletPhysicsWorld& world, const btCollisionObject* chassis, LayerMask mask)
        : world_(world), chassis_(chassis), mask_(mask) {}
    void SetMask(LayerMask mask) { mask_ = mask; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        MaskedRay ray(world_, from, to, mask_, TriggerQuery::Ignore, false, chassis_);
        world_.dynamics().rayTest(from, to, ray);
        hits.push_back(nullptr);
        if (ray.hits.empty()) return nullptr;
        const MaskedRay::Hit& hit = ray.hits.front();
        // The vehicle resolves friction against the ground body, so it must be a rigid body that responds.
        auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(hit.object));
        if (body == nullptr || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, hit.fraction);
        result.m_hitNormalInWorld = hit.normal.normalized();
        result.m_distFraction = hit.fraction;
        hits.back() = hit.collider;
        return body;
    }

    // What each wheel stood on in the last step; the vehicle casts one ray per wheel, in wheel order.
    std::vector<ColliderRec*> hits;

private:
    const BulletPhysicsWorld& world_;
    const btCollisionObject* chassis_;
    LayerMask mask_;
};

}  // namespace hv::bt
