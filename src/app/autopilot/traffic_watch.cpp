#include "app/autopilot/traffic_watch.h"

#include <algorithm>
#include <cmath>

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
    if (t <= 0.0f) return false;
    const glm::vec3 closest = r + w * t;
    // Beside a moving truck only a rig's and a car's half widths and a little matter: a car coming the
    // other way in the next lane passes 3.5 m to the side and meets nothing.
    const glm::vec3 heading = Flat3(truckVelocity);
    const float speed = glm::length(heading);
    if (speed > 0.5f &&
        std::abs(glm::dot(closest, glm::vec3(heading.z, 0.0f, -heading.x) / speed)) > kPassingSideGap)
        return false;
    return glm::length(closest) < margin;
}

void TrafficWatch::Look(const World& world, const glm::vec3& truck, float deltaTime, float radius) {
    BeginFrame();
    PhysicsWorld* physics = PhysicsWorld::Of(world);
    const LayerMask traffic = TrafficLayers();
    if (physics == nullptr || traffic == 0 || deltaTime <= 0.0f) return;
    for (const Collider* collider : physics->OverlapSphere(truck, radius, traffic))
        See(&collider->gameObject(), collider->transform().position(), deltaTime);
    // Cars out of sight for a while are forgotten (they may be gone for good).
    for (auto it = cars_.begin(); it != cars_.end();)
        it = frame_ - it->second.frame > 120 ? cars_.erase(it) : std::next(it);
}

// How far a car may move (m) and still count as standing where it stood.
constexpr float kStillRadius = 2.5f;

void TrafficWatch::See(const GameObject* car, const glm::vec3& position, float deltaTime) {
    const glm::vec3 at = Flat3(position);
    auto [it, isNew] = cars_.try_emplace(car, Seen{at, glm::vec3(0.0f), frame_});
    Seen& seen = it->second;
    if (seen.frame == frame_ && !isNew) return;  // a second collider of the same car
    if (!isNew && seen.frame == frame_ - 1 && deltaTime > 0.0f) {
        const glm::vec3 moved = (at - seen.position) / deltaTime;
        // A jump (a respawned car, a wrapped map) is not a speed.
        if (glm::length(moved) < 40.0f) seen.velocity = glm::mix(seen.velocity, moved, 0.5f);
    } else if (!isNew) {
        seen.velocity = glm::vec3(0.0f);
    }
    // Standing still is going nowhere: a car the rig nudges back and forth has not moved off.
    if (isNew || glm::distance(at, seen.stillAt) > kStillRadius) {
        seen.stillAt = at;
        seen.stillFor = 0.0f;
    } else {
        seen.stillFor += deltaTime;
    }
    seen.position = at;
    seen.frame = frame_;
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

bool TrafficWatch::MovingNear(const glm::vec3& at, float radius, float minSpeed) const {
    const glm::vec3 centre = Flat3(at);
    for (const auto& [car, seen] : cars_)
        if (seen.frame == frame_ && glm::distance(seen.position, centre) < radius &&
            glm::length(seen.velocity) > minSpeed)
            return true;
    return false;
}

std::optional<TrafficWatch::CarAhead> TrafficWatch::NearestInBand(const glm::vec3& fromAt,
                                                                  const glm::vec3& ahead, float halfWidth,
                                                                  float length) const {
    const glm::vec3 from = Flat3(fromAt), right(ahead.z, 0.0f, -ahead.x);
    std::optional<CarAhead> best;
    for (const auto& [car, seen] : cars_) {
        if (seen.frame != frame_) continue;
        const glm::vec3 r = seen.position - from;
        const float along = glm::dot(r, ahead);
        if (along < 0.0f || along > length || std::abs(glm::dot(r, right)) > halfWidth) continue;
        if (!best || along < best->along) best = CarAhead{seen.position, along, seen.stillFor, car};
    }
    return best;
}

bool TrafficWatch::BandClear(const glm::vec3& fromAt, const glm::vec3& ahead, float sideways, float halfWidth,
                             float back, float length, float seconds) const {
    const glm::vec3 from = Flat3(fromAt), right(ahead.z, 0.0f, -ahead.x);
    for (const auto& [car, seen] : cars_) {
        if (seen.frame != frame_) continue;
        const glm::vec3 r = seen.position - from;
        if (std::abs(glm::dot(r, right) - sideways) > halfWidth) continue;
        const float along = glm::dot(r, ahead);
        // Coming the other way it meets the truck sooner than where it stands says.
        const float closing = std::max(0.0f, -glm::dot(seen.velocity, ahead));
        if (along > -back && along - closing * seconds < length) return false;
    }
    return true;
}

}  // namespace hv::app
