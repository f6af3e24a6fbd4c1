// Where the cars of a map are spent: what the camera can see, and keeping the roads round the truck
// busy by moving parked cars from far away onto lanes out of sight near it.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "traffic/traffic_lane_manager.h"

namespace hv {

namespace {

constexpr float kSightMargin = 20.0f;      // degrees round the picture: the camera turns between checks
constexpr float kBeyondFarView = 60.0f;    // m past the far view: cars switch where nothing is drawn
constexpr float kRingInner = 160.0f;       // m: moved cars come in no nearer than this...
constexpr float kRingOuter = 420.0f;       // ...and no farther
constexpr float kTakeFrom = 700.0f;        // m: only cars this far away are moved
constexpr float kWantedNearShare = 0.6f;   // of the map's cars within the ring's outer edge...
constexpr int kWantedNearMost = 55;        // ...but no more: about ten within 150 m, and no gridlock
constexpr float kRelocateEvery = 0.1f;     // s between moves
constexpr float kRelistLanesEvery = 2.0f;  // s
constexpr int kTriesPerMove = 8;
constexpr float kJamWait = 30.0f;  // s a parked car may stand before it counts as jammed

}  // namespace

void TrafficLaneManager::RefreshSight() {
    sight_.valid = false;
    const Camera* camera = Camera::Main(world());
    if (camera == nullptr) return;
    const Transform& t = camera->transform();
    sight_.position = t.position();
    sight_.forward = t.forward();
    const float halfVertical = glm::radians(camera->fieldOfView * 0.5f);
    float aspect = camera->aspect();
    if (!std::isfinite(aspect) || aspect < 1.0f) aspect = 16.0f / 9.0f;  // the widest picture we ship
    const float halfHorizontal = std::atan(std::tan(halfVertical) * aspect);
    sight_.cosHalfAngle =
        std::cos(std::min(glm::radians(179.0f), halfHorizontal + glm::radians(kSightMargin)));
    const float far = camera->farClip + kBeyondFarView;
    sight_.farSq = far * far;
    sight_.valid = true;
}

bool TrafficLaneManager::InSight(const glm::vec3& point) const {
    if (!sight_.valid) return false;
    const glm::vec3 to = point - sight_.position;
    const float d2 = glm::dot(to, to);
    if (d2 >= sight_.farSq) return false;
    if (d2 < 100.0f) return true;  // a car this near the camera may show at the picture's edge
    return glm::dot(to, sight_.forward) >= sight_.cosHalfAngle * std::sqrt(d2);
}

int TrafficLaneManager::CarsNearPlayer(float radius) const {
    int near = 0;
    const float r2 = radius * radius;
    for (int lane = 0; lane < LaneCount(); ++lane) {
        for (const AIVehicleLaneData& v : laneCars_[lane]) {
            const glm::vec3 d = NearestCopy(LanePoint(lane, v.vehicleProgress, false)) - playerPosition_;
            if (d.x * d.x + d.z * d.z < r2) ++near;
        }
    }
    return near;
}

void TrafficLaneManager::KeepTrafficNearPlayer(float dt) {
    if (!activeMapTrafficData_ || totalAIVehicles_ < 1) return;
    nearLanesAge_ += dt;
    relocateTimer_ -= dt;
    if (relocateTimer_ > 0.0f) return;
    relocateTimer_ = kRelocateEvery;
    if (nearLanesAge_ >= kRelistLanesEvery) {
        nearLanesAge_ = 0.0f;
        lanesNearPlayer_.clear();
        const float reach2 = (kRingOuter + 50.0f) * (kRingOuter + 50.0f);
        for (int lane = 0; lane < LaneCount(); ++lane) {
            const LaneHot& hot = lanes_[lane];
            // Junction lanes fill from their approaches; a car put inside a junction could block it.
            if (activeMapTrafficData_->roadData[hot.road].intersectionId >= 0) continue;
            for (float t : {0.0f, 0.5f, 1.0f}) {
                const glm::vec3 d = NearestCopy(hot.curve.GetPosition(t, false)) - playerPosition_;
                if (d.x * d.x + d.z * d.z < reach2) {
                    lanesNearPlayer_.push_back(lane);
                    break;
                }
            }
        }
    }
    // A jam out of sight (a queue that has not moved for half a minute, parked far from the truck)
    // is broken up by moving its waiting cars away: nobody sees it, and left alone it may never clear.
    for (int lane = 0; lane < LaneCount(); ++lane) {
        const auto& records = laneCars_[lane];
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            const AIVehicleLaneData& v = records[i];
            if (v.calculationMode == kModeParked && cars_.isOnRoad[v.vehicleId] &&
                cars_.waited[v.vehicleId] > kJamWait) {
                if (MoveParkedCar(lane, i, !lanesNearPlayer_.empty())) return;
                const float waited = cars_.waited[v.vehicleId];
                if (waited > 60.0f && waited < 60.2f)
                    log::Debug("Traffic: the jammed car {} on lane {} found no free place out of sight",
                               v.vehicleId, lane);
                break;
            }
        }
    }

    if (lanesNearPlayer_.empty()) return;
    const int wanted =
        std::min(kWantedNearMost, static_cast<int>(kWantedNearShare * static_cast<float>(totalAIVehicles_)));
    if (CarsNearPlayer(kRingOuter) >= wanted) return;

    // The car to move: parked, on the road and far away (out of sight by both).
    const float take2 = kTakeFrom * kTakeFrom;
    const int start = densityRandom_.Range(0, LaneCount());
    for (int n = 0; n < LaneCount(); ++n) {
        const int lane = (start + n) % LaneCount();
        const auto& records = laneCars_[lane];
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            const AIVehicleLaneData& v = records[i];
            if (v.calculationMode != kModeParked || !cars_.isOnRoad[v.vehicleId]) continue;
            const glm::vec3 d = NearestCopy(LanePoint(lane, v.vehicleProgress, false)) - playerPosition_;
            if (d.x * d.x + d.z * d.z < take2) continue;
            MoveParkedCar(lane, i, true);
            return;
        }
    }
}

bool TrafficLaneManager::MoveParkedCar(int fromLane, int fromIndex, bool nearPlayer) {
    const float inner2 = kRingInner * kRingInner, outer2 = kRingOuter * kRingOuter;
    for (int attempt = 0; attempt < kTriesPerMove; ++attempt) {
        int lane;
        if (nearPlayer) {
            lane = lanesNearPlayer_[densityRandom_.Range(0, static_cast<int>(lanesNearPlayer_.size()))];
        } else {
            lane = densityRandom_.Range(0, LaneCount());
            if (activeMapTrafficData_->roadData[lanes_[lane].road].intersectionId >= 0) continue;
        }
        if (lane == fromLane) continue;
        const float progress = densityRandom_.Value();
        const glm::vec3 at = LanePoint(lane, progress);
        const glm::vec3 d = NearestCopy(at) - playerPosition_;
        const float d2 = d.x * d.x + d.z * d.z;
        if (d2 < inner2 || (nearPlayer && d2 > outer2) || InSight(NearestCopy(at))) continue;
        const float room = distanceBetweenVehicles + std::max(0.0f, longestCar_ - kTypicalCarLength);
        const float gap = room / lanes_[lane].length;
        // Not at either end of the lane: a car on a lane leading here may be about to join it.
        if (progress < gap || progress > 1.0f - gap ||
            IsVehicleInProgress(lane, progress - gap, 0, 2.0f * room / distanceBetweenVehicles) !=
                BlockageType::None)
            continue;
        AIVehicleLaneData moved = laneCars_[fromLane][fromIndex];
        laneCars_[fromLane].erase(laneCars_[fromLane].begin() + fromIndex);
        LaneChanged(fromLane);
        const int id = moved.vehicleId;
        moved.vehicleProgress = progress;
        moved.vehicleSpeed = cars_.cruise[id];
        moved.timeUntilNextProgressCheck = 0.0f;
        moved.timeUntilNextDistanceCheck = 0.0f;  // classified where it now is on its next update
        moved.lastBlockageReason = BlockageType::None;
        moved.calculationMode = kModeParked;
        cars_.calcMode[id] = kModeParked;
        cars_.waited[id] = 0.0f;
        cars_.stillAt[id] = progress * lanes_[lane].length;
        cars_.lastYPoint[id] = cars_.raycastYPoint[id] = at.y;
        cars_.lastTargetPosition[id] = at;
        cars_.rotation[id] = LaneHeading(lane, progress);
        InsertSorted(lane, moved);
        return true;
    }
    return false;
}

}  // namespace hv
