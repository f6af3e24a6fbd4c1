// Calculation modes by distance from the truck, and placing cars on the road surface.
#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "traffic/ai_car_handler.h"
#include "traffic/traffic_lane_manager.h"

namespace hv {

namespace {

constexpr float kNearSq = 1000.0f;       // m², about 31.6 m
constexpr float kMiddleSq = 10000.0f;    // 100 m
constexpr float kFarSq = 20000.0f;       // 141.4 m: beyond, only cars a player could see are drawn
constexpr float kShowNearSq = 40000.0f;  // 200 m: cars this near are drawn wherever the camera looks
constexpr float kOffRoadRecheck = 3.0f;  // s

// Degrees, turning right from +Z towards +X.
float YawOf(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(from / lf, to / lt);
}

}  // namespace

void TrafficLaneManager::SetBodyState(int id, bool kinematic, bool gravity, bool collisions,
                                      bool interpolate) {
    CarData& car = carObjects_[id];
    if (RigidBody* body = car.vehicleRigidbody) {
        body->SetInterpolation(interpolate ? Interpolation::Interpolate : Interpolation::None);
        body->SetIsKinematic(kinematic);
        body->SetUseGravity(gravity);
    }
    for (Collider* c : car.colliders)
        if (c) c->SetEnabled(collisions);
}

void TrafficLaneManager::Park(int id) {
    CarData& car = carObjects_[id];
    cars_.bodyPosition[id] = despawnCarPosition;
    if (car.vehicleObj) {
        car.vehicleObj->transform().SetPosition(despawnCarPosition);
        // Out of sight and out of the physics world: a parked car costs only its progress.
        car.vehicleObj->SetActive(false);
    }
}

void TrafficLaneManager::Unpark(int id) {
    CarData& car = carObjects_[id];
    if (car.vehicleObj && !car.vehicleObj->activeSelf()) car.vehicleObj->SetActive(true);
}

void TrafficLaneManager::ShowAtTarget(int id) {
    // Waiting for the next physics step would leave the car at the parking spot for this frame's
    // drawing and collisions, every returning car on the same spot.
    cars_.bodyPosition[id] = NearestCopy(cars_.lastTargetPosition[id]);
    if (GameObject* obj = carObjects_[id].vehicleObj)
        obj->transform().SetPositionAndRotation(cars_.bodyPosition[id], cars_.rotation[id]);
}

float TrafficLaneManager::UpdateAICalculationMode(AIVehicleLaneData& v, int lane, const glm::vec3& position) {
    const int id = v.vehicleId;
    const float k = ModeScale();
    const glm::vec3 seen = NearestCopy(position);
    const glm::vec3 offset = seen - playerPosition_;
    const float d2 = glm::dot(offset, offset);
    const bool onRoad = cars_.isOnRoad[id] != 0;
    const auto setMode = [&](int mode) {
        v.calculationMode = mode;
        cars_.calcMode[id] = static_cast<std::uint8_t>(mode);
    };

    // Far cars are parked only out of sight: behind the camera, beyond its far view, or beyond the
    // ring that is drawn wherever the camera looks. A car that would vanish or appear in plain view
    // stays drawn in the cheap mode instead.
    if (d2 >= kFarSq * k && (d2 >= kShowNearSq * k || !onRoad) && !InSight(seen)) {
        const float recheck = sight_.valid && d2 < sight_.farSq ? 0.25f : 0.5f;
        if (v.calculationMode == 3) return recheck;
        setMode(3);
        SetBodyState(id, true, false, false, false);
        Park(id);
        return recheck;
    }
    const bool wasParked = v.calculationMode >= 3;
    // A parked car's place was worked out on the straight line between the lane's ends; drawn again, it
    // goes where the curve puts it, or it shows off its lane (beside the one the other way on a bend).
    const glm::vec3 shownAt = wasParked ? LanePoint(lane, v.vehicleProgress, true) : position;
    if (d2 >= kMiddleSq * k) {
        if (v.calculationMode == 2) {
            if (onRoad) AlignToRoad(id, lane, v, position, 1.0f, false);
            return onRoad ? 0.2f : kOffRoadRecheck;
        }
        setMode(2);
        if (wasParked) Unpark(id);
        if (onRoad) {
            SetBodyState(id, true, false, false, false);
            AlignToRoad(id, lane, v, shownAt, 1.0f, true);
            if (wasParked) ShowAtTarget(id);
        } else {
            SetBodyState(id, false, true, true, false);
        }
        return onRoad ? 0.2f : kOffRoadRecheck;
    }
    if (d2 >= kNearSq * k) {
        if (v.calculationMode == 1) return onRoad ? 0.05f : kOffRoadRecheck;
        setMode(1);
        if (wasParked) Unpark(id);
        if (onRoad) {
            SetBodyState(id, true, false, true, false);
            AlignToRoad(id, lane, v, shownAt, 1.0f, true);
            if (wasParked) ShowAtTarget(id);
        } else {
            SetBodyState(id, false, true, true, false);
        }
        return onRoad ? 0.05f : kOffRoadRecheck;
    }
    if (v.calculationMode == 0) return 5.0f;
    setMode(0);
    if (wasParked) Unpark(id);
    if (onRoad) {
        AlignToRoad(id, lane, v, shownAt, 1.0f, true);
        if (wasParked) ShowAtTarget(id);
        // Near the player the car is drawn between the steps that move it along its lane.
        SetBodyState(id, true, false, true, true);
    } else {
        SetBodyState(id, false, true, true, true);
    }
    return 5.0f;
}

void TrafficLaneManager::AlignToRoad(int id, int lane, const AIVehicleLaneData& v, const glm::vec3& wanted,
                                     float dt, bool forceRaycast) {
    const int mode = v.calculationMode;
    if (mode >= 3) {
        cars_.lastTargetPosition[id] = wanted;
        return;
    }
    cars_.lastYBezierPos[id] = wanted.y;
    glm::quat& rotation = cars_.rotation[id];
    const float targetYaw = YawOf(LaneHeading(lane, v.vehicleProgress));
    const float currentYaw = YawOf(rotation);
    const float turn = DeltaAngle(currentYaw, targetYaw);

    float& sinceValid = cars_.timeSinceLastValidRaycast[id];
    bool cast = forceRaycast;
    if (!cast && sinceValid >= static_cast<float>(mode + 1) * dt) {
        cast = raycastsThisFrame_ < maxRaycastsPerFrame_ ||
               (mode == 0 && raycastsThisFrame_ < 2 * maxRaycastsPerFrame_) ||
               sinceValid > (raycastsThisFrame_ == 0 ? 5.0f : 6.0f) * dt;
    }
    const float follow = std::clamp(30.0f * dt, 0.0f, 1.0f);
    const glm::vec3 carUp = rotation * glm::vec3(0, 1, 0);
    std::optional<RoadHit> hit;
    if (cast && probe_) {
        ++raycastsThisFrame_;
        hit = probe_->CastDown(wanted + glm::vec3(0, 10, 0), 30.0f, roadLayer);
    }
    float y;
    if (hit) {
        rotation = glm::normalize(FromTo(carUp, hit->normal) * rotation);
        y = forceRaycast ? hit->point.y
                         : cars_.lastYPoint[id] + follow * (hit->point.y - cars_.lastYPoint[id]);
        sinceValid = 0.0f;
        cars_.raycastUpVector[id] = hit->normal;
        cars_.lastYPoint[id] = y;
        cars_.raycastYPoint[id] = hit->point.y;
    } else {
        sinceValid += dt;
        rotation = glm::normalize(FromTo(carUp, cars_.raycastUpVector[id]) * rotation);
        cars_.lastYPoint[id] += follow * (cars_.raycastYPoint[id] - cars_.lastYPoint[id]);
        y = cars_.lastYPoint[id];
    }
    const float wantedYaw = currentYaw + std::clamp(10.0f * dt, 0.0f, 1.0f) * turn;
    const float spin = DeltaAngle(YawOf(rotation), wantedYaw);
    rotation = glm::normalize(rotation * glm::angleAxis(glm::radians(spin), glm::vec3(0, 1, 0)));

    if (mode == 0) {
        const float degrees = 360.0f * dt * cars_.speed[id];
        for (Transform* wheel : carObjects_[id].wheels)
            if (wheel)
                wheel->SetLocalRotation(wheel->localRotation() *
                                        glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
    }
    cars_.lastTargetPosition[id] = {wanted.x, y, wanted.z};
}

}  // namespace hv
