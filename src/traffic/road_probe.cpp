/*
 * Casts a ray straight down through the world's physics and returns the point and normal it hits,
 * or nothing without a physics world or a hit within reach.
 */
#include "traffic/road_probe.h"

#include "engine/physics/physics_world.h"

namespace hv {

std::optional<RoadHit> PhysicsRoadProbe::CastDown(const glm::vec3& origin, float maxDistance,
                                                  LayerMask roadMask) {
    const PhysicsWorld* physics = PhysicsWorld::Of(world_);
    if (physics == nullptr) return std::nullopt;
    const auto hit = physics->Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), maxDistance, roadMask);
    if (!hit) return std::nullopt;
    return RoadHit{hit->point, hit->normal};
}

}  // namespace hv
