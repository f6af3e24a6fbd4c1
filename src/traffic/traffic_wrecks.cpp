// Knocked cars that have come to rest give their lane back. Left where they lie until the truck is far
// away and out of sight, one wreck in a junction or a yard's exit froze every queue through it for as
// long as the truck stayed near: out of sight a resting wreck is cleared away (it rejoins the traffic
// on a free lane out of sight), and in sight one that lies straight on its lane drives on again.
#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "traffic/traffic_lane_manager.h"

namespace hv {

namespace {

constexpr float kRestSpeed = 0.5f;           // m/s below which a knocked car counts as lying still
constexpr float kClearUnseenAfter = 5.0f;    // s at rest before a wreck nobody can see is cleared
constexpr float kDriveOnAfter = 6.0f;        // s at rest before a wreck in sight drives on
constexpr float kDriveOnOffset = 1.0f;       // m from its lane's centre line a car may lie and drive on
constexpr float kDriveOnHeading = 0.9f;      // cosine: about 25 degrees off the lane's direction
constexpr float kClearOfTruck = 1.0f;        // m between a car driving on and the rig
constexpr float kChecksPerSecond = 4.0f;     // how often a resting wreck is looked at
constexpr float kStraightenAfter = 20.0f;    // s at rest before a far wreck in sight straightens up
constexpr float kStraightenBeyond = 141.4f;  // m from the truck: where cars are drawn only for the camera

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// The progress on a lane nearest a ground point, and its distance from it.
float NearestProgress(const LaneCurve& curve, const LaneArc& arc, float length, const glm::vec2& point,
                      float& distance) {
    const int steps = std::clamp(static_cast<int>(length / 2.0f), 8, 64);
    float best = 0.0f;
    distance = 1e30f;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float d = glm::distance(Flat(curve.GetPosition(arc.T(t))), point);
        if (d < distance) distance = d, best = t;
    }
    // Halve the step round the best sample a few times: a car's offset is judged to a few centimetres.
    float step = 1.0f / static_cast<float>(steps);
    for (int k = 0; k < 6; ++k) {
        step *= 0.5f;
        for (float t : {best - step, best + step}) {
            const float c = std::clamp(t, 0.0f, 1.0f);
            const float d = glm::distance(Flat(curve.GetPosition(arc.T(c))), point);
            if (d < distance) distance = d, best = c;
        }
    }
    return best;
}

}  // namespace

bool TrafficLaneManager::ClearWreck(int lane, int index, float dt) {
    AIVehicleLaneData& v = laneCars_[lane][index];
    const int id = v.vehicleId;
    CarData& car = carObjects_[id];
    if (car.vehicleObj == nullptr || !car.vehicleObj->activeInHierarchy()) return false;
    const Transform& body = car.vehicleObj->transform();
    const float speed = car.vehicleRigidbody ? glm::length(car.vehicleRigidbody->velocity()) : 0.0f;
    float& resting = cars_.waited[id];
    const float before = resting;
    resting = speed < kRestSpeed ? resting + dt : 0.0f;
    if (resting < kClearUnseenAfter) return false;
    // Looked at a few times a second, not every frame: the tests below are far dearer than a frame's
    // lane logic, and a wreck that can neither be cleared nor drive on is asked again and again.
    if (std::floor(before * kChecksPerSecond) == std::floor(resting * kChecksPerSecond)) return false;
    const glm::vec3 at = body.position();

    if (!InSight(at)) {
        // Cleared away: it joins the traffic again on a free lane out of sight, parked like any far car.
        if (!MoveParkedCar(lane, index, !lanesNearPlayer_.empty())) return false;
        ReturnToRoad(id);
        SetBodyState(id, true, false, false, false);
        Park(id);
        log::Debug("Traffic: the knocked car {} was cleared away out of sight", id);
        return true;
    }
    if (resting < kDriveOnAfter) return false;

    // In sight and near the truck it may only drive on from where it lies: near its lane's line, facing
    // along it, with room round it (the truck or a car standing where it would drive keeps it where it
    // is). Far from the truck, after a longer rest, it straightens up onto its lane however it lies: a
    // car knocked crooked into a junction the camera looks at from afar never lay straight, and every
    // queue through that junction waited for it, locking the blocks round it for the rest of the drive.
    const LaneHot& hot = lanes_[lane];
    float offset = 0.0f;
    const float t = NearestProgress(hot.curve, hot.arc, hot.length, Flat(at), offset);
    const glm::vec3 fromTruck = NearestCopy(at) - playerPosition_;
    const bool straightens = resting >= kStraightenAfter &&
                             glm::dot(fromTruck, fromTruck) >= kStraightenBeyond * kStraightenBeyond;
    if (!straightens) {
        if (offset > kDriveOnOffset) return false;
        const glm::vec3 facing = body.rotation() * glm::vec3(0, 0, 1);
        const glm::vec3 along = hot.curve.GetDirection(hot.arc.T(t)) * glm::vec3(0, 0, 1);
        const glm::vec2 f = Flat(facing), a = Flat(along);
        if (glm::length(f) < 1e-3f || glm::dot(glm::normalize(f), glm::normalize(a)) < kDriveOnHeading)
            return false;
    }
    // Nor with the truck in the gap ahead: it would stand there at once as a wall the truck cannot shove
    // aside, waiting for the truck that waits for it.
    const float halfLength = 0.5f * cars_.length[id] / hot.length;
    const float ahead = distanceBetweenVehicles / hot.length;
    if (PathNear(lane, t - halfLength, t + halfLength + ahead, rig_, 0.5f * cars_.width[id] + kClearOfTruck))
        return false;
    const float room = (distanceBetweenVehicles * 0.5f) / hot.length;
    if (BlockerOnLane(lane, t - room, t + halfLength + room) != BlockageType::None) return false;

    v.vehicleProgress = t;
    v.vehicleSpeed = 0.0f;
    v.timeUntilNextProgressCheck = 0.0f;
    v.timeUntilNextDistanceCheck = 0.0f;
    v.lastBlockageReason = BlockageType::None;
    ReturnToRoad(id);
    // It straightens up and pulls away from where it lies rather than jumping onto the line.
    cars_.bodyPosition[id] = at;
    cars_.lastTargetPosition[id] = at;
    cars_.rotation[id] = body.rotation();
    cars_.lastYPoint[id] = cars_.raycastYPoint[id] = at.y;
    cars_.waited[id] = 0.0f;
    const int mode = v.calculationMode;
    SetBodyState(id, true, false, mode <= 1, mode == 0);
    log::Debug("Traffic: the knocked car {} {} from {:.2f} of lane {}", id,
               straightens ? "straightens up and drives on" : "drives on", t, lane);
    return false;
}

}  // namespace hv
