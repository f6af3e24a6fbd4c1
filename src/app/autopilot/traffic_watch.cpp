#include "app/autopilot/traffic_watch.h"

#include <algorithm>

#include "app/autopilot/rig_state.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace hv::app {

bool OnCollisionCourse(const glm::vec3& truck, const glm::vec3& truckVelocity, const glm::vec3& car,
                       const glm::vec3& carVelocity, float horizon, float margin) {
    const glm::vec3 r = Flat3(car - truck), w = Flat3(carVelocity - truckVelocity);
    const float ww = glm::dot(w, w);
    // The moment the two are closest, from now to the horizon; now does not count.
    const float t = ww > 1e-4f ? std::clamp(-glm::dot(r, w) / ww, 0.0f, horizon) : 0.0f;
    return t > 0.0f && glm::length(r + w * t) < margin;
}

void TrafficWatch::Look(const World& world, const glm::vec3& truck, float deltaTime, float radius) {
    ++frame_;
    PhysicsWorld* physics = PhysicsWorld::Of(world);
    const LayerMask traffic = TrafficLayers();
    if (physics == nullptr || traffic == 0 || deltaTime <= 0.0f) return;
    for (const Collider* collider : physics->OverlapSphere(truck, radius, traffic)) {
        const GameObject* car = &collider->gameObject();
        const glm::vec3 at = Flat3(collider->transform().position());
        auto [it, isNew] = cars_.try_emplace(car, Seen{at, glm::vec3(0.0f), frame_});
        Seen& seen = it->second;
        if (!isNew && seen.frame == frame_ - 1) {
            const glm::vec3 moved = (at - seen.position) / deltaTime;
            // A jump (a respawned car, a wrapped map) is not a speed.
            if (glm::length(moved) < 40.0f) seen.velocity = glm::mix(seen.velocity, moved, 0.5f);
        } else if (!isNew && seen.frame != frame_) {
            seen.velocity = glm::vec3(0.0f);
        }
        seen.position = at;
        seen.frame = frame_;
    }
    // Cars out of sight for a while are forgotten (they may be gone for good).
    for (auto it = cars_.begin(); it != cars_.end();)
        it = frame_ - it->second.frame > 120 ? cars_.erase(it) : std::next(it);
}

bool TrafficWatch::CrossingSoon(const glm::vec3& truckAt, const glm::vec3& truckVelocity,
                                const glm::vec3& forward, float horizon, float margin) const {
    const glm::vec3 truck = Flat3(truckAt), ahead = Flat(forward), v = Flat3(truckVelocity);
    for (const auto& [car, seen] : cars_) {
        if (seen.frame != frame_) continue;
        if (glm::dot(seen.position - truck, ahead) < -2.0f) continue;
        if (OnCollisionCourse(truck, v, seen.position, seen.velocity, horizon, margin)) return true;
    }
    return false;
}

}  // namespace hv::app
