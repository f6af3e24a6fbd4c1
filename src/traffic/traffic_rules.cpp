// Who may drive on: the blockage test along a lane, the truck test, and joining a following lane.
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "traffic/traffic_lane_manager.h"

namespace hv {

namespace {

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

constexpr float kPathStep = 1.5f;        // m between the path points tested against the truck
constexpr int kMaxPathSamples = 24;      // points on one path test
constexpr float kSideMargin = 0.4f;      // m kept between a passing car's side and the truck
constexpr float kWreckPinned = 6.0f;     // m: a wreck with the rig this near its lane is held by the rig
constexpr float kLongCar = 6.0f;         // m: longer cars sweep across the next lane in a turn
constexpr float kSweepReach = 3.8f;      // m from a long car's turn at which a stop line is swung over
constexpr float kComingUp = 25.0f;       // m from a lane's end: a moving car this near may pull up past it
constexpr float kHeldNearEnd = 7.0f;     // m from a lane's end: a car this near is past a set-back stop line
constexpr float kBeforeStart = -0.002f;  // progress from which a joining car looks: the blockage test
                                         // starts a hair after the progress it is given
constexpr float kStopLineGap = 0.5f;     // m from a waiting car's front bumper to the junction
constexpr float kExitRoom = 1.5f;  // gaps free at the start of a junction's way out before a car goes in
constexpr float kTightBendLength = 30.0f;  // m: a corner's bend shorter than this turns tightly
constexpr float kCrossingDistance =
    3.8f;  // m: neighbouring junction lanes (3.5 m apart) are within a long car's turn

// Zero for directions too short to mean anything, so the dot tests below pass on them.
glm::vec2 SafeNormalise(const glm::vec2& v) {
    const float len = glm::length(v);
    return len < 0.00001f ? glm::vec2(0.0f) : v / len;
}

}  // namespace

BlockageType TrafficLaneManager::BlockerOnLane(int lane, float from, float to) const {
    const auto& records = laneCars_[lane];
    // Front car first: progress falls along the array, so the cars in [from, to] sit together.
    auto it = std::partition_point(records.begin(), records.end(),
                                   [to](const AIVehicleLaneData& r) { return r.vehicleProgress > to; });
    for (; it != records.end() && it->vehicleProgress >= from; ++it) {
        if (!cars_.isOnRoad[it->vehicleId]) continue;
        return it->lastBlockageReason == BlockageType::Player ? BlockageType::Player : BlockageType::AI;
    }
    return BlockageType::None;
}

BlockageType TrafficLaneManager::IsVehicleInProgress(int lane, float minProgress, int calculationMode,
                                                     float distanceMultiplier) const {
    if (lane < 0 || lane >= LaneCount()) return BlockageType::None;
    const LaneHot& hot = lanes_[lane];
    const float gap = distanceBetweenVehicles / hot.length * distanceMultiplier;
    const float from = minProgress + 0.001f;
    const float to = from + gap;
    if (BlockageType b = BlockerOnLane(lane, from, to); b != BlockageType::None) return b;
    // Every car looks at the start of the following lanes too, or it drives into a car that has just
    // turned off there; parked ones as well: a queue that bunched up out of sight is drawn overlapping
    // the moment the camera turns to it.
    if (from >= 1.0f - gap) {
        for (int j = 0; j < hot.jointCount; ++j) {
            const int next = joints_[hot.jointBegin + j];
            const float limit = distanceBetweenVehicles / lanes_[next].length * 0.5f * distanceMultiplier;
            const auto& records = laneCars_[next];
            // Rear cars are at the end of the array.
            for (auto it = records.rbegin(); it != records.rend() && it->vehicleProgress <= limit; ++it) {
                if (!cars_.isOnRoad[it->vehicleId]) continue;
                return it->lastBlockageReason == BlockageType::Player ? BlockageType::Player
                                                                      : BlockageType::AI;
            }
        }
    }
    if (calculationMode >= 3) return BlockageType::None;
    // A knocked car is where its body lies, not where its record was: drawn cars stop for it.
    // With the truck right there too, the wreck cannot drive on until the truck moves: the car waits
    // for the truck.
    if (wrecks_.count() > 0 && PathNear(lane, from, to, wrecks_, 0.5f * widestCar_ + kSideMargin))
        return PathNear(lane, from, to, rig_, 0.5f * widestCar_ + kWreckPinned) ? BlockageType::Player
                                                                                : BlockageType::AI;
    // Cars beyond the nearest ring test the rig too: a trailer reaches far behind the truck's centre,
    // and a car on its way into the trailer's side is no nearer to the cab than that.
    if (calculationMode >= 2) return BlockageType::None;
    return PlayerTest(lane, from, to, 0.5f * widestCar_ + kSideMargin);
}

BlockageType TrafficLaneManager::PlayerTest(int lane, float from, float to, float clearance) const {
    // The car's path from its centre to the end of its braking gap, against the rig's boxes. Testing
    // only the gap ahead keeps a truck far down the same street axis (the yard behind a U-turn) from
    // stopping the car, and testing the boxes catches a cab that pokes into the lane.
    return PathNear(lane, from, to, rig_, clearance) ? BlockageType::Player : BlockageType::None;
}

bool TrafficLaneManager::PathNear(int lane, float from, float to, const RigFootprint& boxes,
                                  float clearance) const {
    if (boxes.count() == 0) return false;
    const LaneHot& hot = lanes_[lane];
    const float a = std::clamp(from, 0.0f, 1.0f);
    const float b = std::clamp(to, 0.0f, 1.0f);
    const float span = (b - a) * hot.length;
    // Nowhere near the boxes: the path cannot leave a circle round its first point wider than twice
    // its length (the lane's progress is not quite even along it).
    const glm::vec2 first = Flat(NearestCopy(hot.curve.GetPosition(hot.arc.T(a), true)));
    if (glm::distance(first, boxes.boundCentre()) > boxes.boundRadius() + clearance + 2.0f * span + 2.0f)
        return false;
    const int steps = std::clamp(static_cast<int>(std::ceil(span / kPathStep)), 1, kMaxPathSamples);
    for (int i = 0; i <= steps; ++i) {
        const float t = a + (b - a) * static_cast<float>(i) / static_cast<float>(steps);
        if (boxes.DistanceTo(Flat(NearestCopy(hot.curve.GetPosition(hot.arc.T(t), true)))) < clearance)
            return true;
    }
    return false;
}

bool TrafficLaneManager::IsWithinLeftRight(const glm::quat& startDirection, const glm::quat& endDirection,
                                           float laneWidth, const glm::vec2& flatPlayer,
                                           const glm::vec2& startCenter, const glm::vec2& endCenter) {
    const auto inside = [&](const glm::quat& direction, const glm::vec2& centre) {
        const glm::vec2 right = SafeNormalise(Flat(direction * glm::vec3(1, 0, 0)));
        const glm::vec2 left = centre - right * laneWidth;
        const glm::vec2 rightEdge = centre + right * laneWidth;
        return glm::dot(SafeNormalise(flatPlayer - left), right) >= 0.0f &&
               glm::dot(SafeNormalise(flatPlayer - rightEdge), right) <= 0.0f;
    };
    return inside(startDirection, startCenter) || inside(endDirection, endCenter);
}

bool TrafficLaneManager::IsLongCar(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < cars_.size() && cars_.length[id] > kLongCar;
}

bool TrafficLaneManager::HoldsLongCar(int lane) const {
    for (const AIVehicleLaneData& v : laneCars_[lane])
        if (IsLongCar(v.vehicleId)) return true;
    return false;
}

void TrafficLaneManager::ListCrossingLanes() {
    crossing_.assign(lanes_.size(), {});
    if (!activeMapTrafficData_) return;
    constexpr int kSamples = 16;
    // A tight corner outside any junction (a street bending round a block) has its two ways' bends side
    // by side: a bus's tail swings over the other one just as in a junction's turn.
    const auto tightBend = [this](int lane) {
        const LaneHot& hot = lanes_[lane];
        const glm::vec3 in = hot.curve.GetDirection(0.0f) * glm::vec3(0, 0, 1);
        const glm::vec3 out = hot.curve.GetDirection(1.0f) * glm::vec3(0, 0, 1);
        return hot.curve.controlCount > 0 && hot.length < kTightBendLength && glm::dot(in, out) < 0.7f;
    };
    for (std::size_t r = 0; r < roadFirstLane_.size(); ++r) {
        const bool junction = activeMapTrafficData_->roadData[r].intersectionId >= 0;
        const int first = roadFirstLane_[r];
        const int count = static_cast<int>(activeMapTrafficData_->roadData[r].lanes.size());
        for (int a = first; a < first + count; ++a)
            for (int b = a + 1; b < first + count; ++b) {
                if (!junction && !(tightBend(a) && tightBend(b))) continue;
                // Lanes out of the same approach lane leave one after the other anyway.
                if (glm::distance(lanes_[a].curve.points[0], lanes_[b].curve.points[0]) < 1.0f) continue;
                float closest = 1e30f;
                for (int i = 0; i <= kSamples; ++i)
                    for (int j = 0; j <= kSamples; ++j)
                        closest = std::min(
                            closest, glm::distance(Flat(lanes_[a].curve.GetPosition(float(i) / kSamples)),
                                                   Flat(lanes_[b].curve.GetPosition(float(j) / kSamples))));
                if (closest < kCrossingDistance) {
                    crossing_[a].push_back(b);
                    crossing_[b].push_back(a);
                }
            }
    }
}

void TrafficLaneManager::ListSweptStopLines() {
    stopSweptBy_.assign(lanes_.size(), {});
    sweepsStops_.assign(lanes_.size(), {});
    if (!activeMapTrafficData_) return;
    constexpr int kSamples = 16;
    std::vector<int> junctionLanes, approaches;
    for (int l = 0; l < LaneCount(); ++l) {
        if (activeMapTrafficData_->roadData[lanes_[l].road].intersectionId >= 0)
            junctionLanes.push_back(l);
        else if (lanes_[l].entersJunction)
            approaches.push_back(l);
    }
    for (int j : junctionLanes) {
        const LaneCurve& turn = lanes_[j].curve;
        const glm::vec2 middle = Flat(turn.GetPosition(0.5f));
        for (int a : approaches) {
            const glm::vec2 stop = Flat(lanes_[a].curve.GetPosition(1.0f));
            if (glm::distance(stop, middle) > lanes_[j].length + kSweepReach) continue;
            // Its own approach: the cars there are the turn's own queue.
            if (glm::distance(stop, Flat(turn.GetPosition(0.0f))) < 1.0f) continue;
            float closest = 1e30f;
            for (int i = 0; i <= kSamples; ++i)
                closest = std::min(closest, glm::distance(stop, Flat(turn.GetPosition(float(i) / kSamples))));
            if (closest < kSweepReach) {
                stopSweptBy_[a].push_back(j);
                sweepsStops_[j].push_back(a);
                lanes_[a].sweptStop = true;
            }
        }
    }
}

bool TrafficLaneManager::StopLineSwept(int lane) const {
    for (int j : stopSweptBy_[lane])
        if (HoldsLongCar(j)) return true;
    return false;
}

bool TrafficLaneManager::SweptStopLineTaken(int junctionLane) const {
    for (int a : sweepsStops_[junctionLane]) {
        const auto& records = laneCars_[a];
        if (records.empty()) continue;
        const AIVehicleLaneData& front = records.front();
        const float pastSetBack = (1.0f - front.vehicleProgress) * lanes_[a].length;
        // A car still coming up may be let through the stop line and then held past it.
        const bool near =
            pastSetBack < kHeldNearEnd || (front.vehicleSpeed > 0.0f && pastSetBack < kComingUp);
        if (!near || !cars_.isOnRoad[front.vehicleId]) continue;
        // A bus or box truck standing there is left out: long ones held at each other's stop lines
        // would wait for each other for good (round a junction of four ways, in a ring). One rolling
        // in is on its way and is waited for.
        if (IsLongCar(front.vehicleId) && front.vehicleSpeed <= 0.0f) continue;
        return true;
    }
    return false;
}

bool TrafficLaneManager::CanJoinLane(int newLane, const AIVehicleLaneData& car, float carDistance,
                                     bool isRoadChange) const {
    if (newLane < 0 || newLane >= LaneCount()) return false;
    if (!isRoadChange)
        return IsVehicleInProgress(newLane, car.vehicleProgress - 2.0f * carDistance, car.calculationMode,
                                   1.0f) == BlockageType::None;

    const LaneHot& lane = lanes_[newLane];
    const Road& road = activeMapTrafficData_->roadData[lane.road];
    if (road.isRoadClosed) return false;
    // From just before the lane's start: a car that joined it a moment ago sits at exactly 0, and two
    // cars joining in the same frame would otherwise drive on as one.
    if (road.intersectionId < 0) {
        if (IsVehicleInProgress(newLane, kBeforeStart, 0, 1.0f) != BlockageType::None) return false;
        // Round a tight corner a bus or box truck and a car on the bend beside it take turns.
        const bool longCar = IsLongCar(car.vehicleId);
        for (int other : crossing_[newLane])
            if (!laneCars_[other].empty() && (longCar || HoldsLongCar(other))) return false;
        return true;
    }

    if (activeAiVehicle_ && glm::distance(activeAiVehicle_->position(), lane.curve.points[0]) < 100.0f)
        return false;
    const int first = roadFirstLane_[lane.road];
    const int count = static_cast<int>(road.lanes.size());
    // A car that has rolled past its stop line on another approach is on its way in: it was let go a
    // moment ago and holds the lanes it may take as if it stood on them, or two cars let go within the
    // same half second would meet inside the junction.
    const int ownApproach = approachOf_[newLane];
    const auto holdsCar = [this, ownApproach](int i) {
        if (!laneCars_[i].empty()) return true;
        const int a = approachOf_[i];
        if (a < 0 || a == ownApproach || laneCars_[a].empty()) return false;
        const AIVehicleLaneData& front = laneCars_[a].front();
        const float stopLine =
            1.0f - (0.5f * cars_.length[front.vehicleId] + kStopLineGap) / lanes_[a].length;
        return front.vehicleSpeed > 0.0f && front.vehicleProgress > stopLine + 0.001f &&
               cars_.isOnRoad[front.vehicleId];
    };
    // Whatever the wait flags say, lanes of a junction that lead onto the same lane merge inside it
    // (a right turn and the straight way across into one exit): one car at a time on them, and the
    // new lane's own start must be clear.
    if (IsVehicleInProgress(newLane, kBeforeStart, 1, 1.0f) != BlockageType::None) return false;
    // Nor into a junction whose way out has no room for it: it would stop inside, across the lanes
    // that cross its way, and hold their queues; round a city block those queues then wait for each
    // other for good. Only cars count here (the truck in a street the car may not even take is met by
    // the rules for the truck).
    for (int a = lane.jointBegin; a < lane.jointBegin + lane.jointCount; ++a)
        if (IsVehicleInProgress(joints_[a], kBeforeStart, 2, kExitRoom) != BlockageType::None) return false;
    const auto sharesExit = [this, &lane](int other) {
        const LaneHot& o = lanes_[other];
        for (int a = lane.jointBegin; a < lane.jointBegin + lane.jointCount; ++a)
            for (int b = o.jointBegin; b < o.jointBegin + o.jointCount; ++b)
                if (joints_[a] == joints_[b]) return true;
        return false;
    };
    for (int i = first; i < first + count; ++i)
        if (i != newLane && holdsCar(i) && sharesExit(i)) return false;
    // A bus or box truck sweeps wider than its lane through the turn: it shares the junction with no
    // car on a lane across its path, whatever the wait flags say, and no car goes across its path.
    const bool longCar = IsLongCar(car.vehicleId);
    for (int other : crossing_[newLane])
        if (holdsCar(other) && (longCar || HoldsLongCar(other))) return false;
    // Nor does it turn over a car held past a set-back stop line its tail or nose swings over, nor over
    // a bus or box truck rolling in there.
    if (longCar && SweptStopLineTaken(newLane)) return false;
    if (lane.waitForClear) {
        for (int i = first; i < first + count; ++i)
            if (i != newLane && !lanes_[i].dontWait && holdsCar(i)) return false;
        return true;
    }
    if (lane.dontWait) return true;
    for (int i = first; i < first + count; ++i)
        if (lanes_[i].waitForClear && holdsCar(i)) return false;
    return true;
}

std::string TrafficLaneManager::ExplainHold(int lane, int vehicleId) const {
    if (lane < 0 || lane >= LaneCount()) return "no such lane";
    const LaneHot& hot = lanes_[lane];
    AIVehicleLaneData probe(vehicleId, 1.0f, 0.0f);
    probe.calculationMode = 0;
    std::string out;
    for (int j = hot.jointBegin; j < hot.jointBegin + hot.jointCount; ++j) {
        const int next = joints_[j];
        const LaneHot& n = lanes_[next];
        const Road& road = activeMapTrafficData_->roadData[n.road];
        out += fmt::format(
            "[lane {} (road {}, junction {}): {}", next, n.road, road.intersectionId,
            CanJoinLane(next, probe, distanceBetweenVehicles / n.length, true) ? "open" : "refused");
        if (road.intersectionId >= 0) {
            const int first = roadFirstLane_[n.road];
            for (int i = first; i < first + static_cast<int>(road.lanes.size()); ++i)
                for (const AIVehicleLaneData& r : laneCars_[i])
                    out += fmt::format("; car {} on {} at {:.2f}{}{}", r.vehicleId, i, r.vehicleProgress,
                                       IsLongCar(r.vehicleId) ? " long" : "",
                                       cars_.isOnRoad[r.vehicleId] ? "" : " knocked");
            if (IsLongCar(vehicleId) && SweptStopLineTaken(next))
                out += "; a car stands at a stop line it swings over";
        }
        for (const AIVehicleLaneData& r : laneCars_[next])
            if (r.vehicleProgress < 0.3f)
                out += fmt::format("; car {} near its start at {:.2f}", r.vehicleId, r.vehicleProgress);
        out += "] ";
    }
    return out;
}

}  // namespace hv
