/*
 * Runs one map for a given number of game seconds, watches the traffic and prints the counts as
 * one JSON object. RunTrafficReport enters the map, places the truck if asked and then steps the
 * game. While a truck is active, it looks in each frame for cars that appear or vanish in view,
 * cars that overlap and pushes against the truck, and at a slower rate for density and stuck cars.
 * CarWatch entries, indexed by car id, and the set of current overlaps carry state between frames,
 * so an event that lasts many frames is counted once.
 */
#include "app/traffic_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include <glm/gtc/quaternion.hpp>

#include "app/autopilot/autopilot.h"
#include "app/in_process_game.h"
#include "controls/camera_manager.h"
#include "core/content/content_loader.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "traffic/footprint.h"
#include "traffic/traffic_lane_manager.h"

namespace hv::app {

namespace {

constexpr float kContactSlack = 0.15f;  // m: bodies resting on each other touch, passing through is deeper
constexpr float kNearTruck = 150.0f;    // m
constexpr double kStuckAfter = 60.0;    // s without moving
constexpr float kStuckMove = 0.5f;      // m that count as moving
constexpr float kTruckReason = 40.0f;   // m: a car this near the truck may be waiting for it
constexpr float kPushDeltaV = 1.0f;     // m/s in one frame: more than the truck's own engine or brakes
constexpr int kSampleEvery = 30;        // frames between the slower samples
constexpr double kSettle = 2.0;         // s: the cars round a truck put at a point take this long to show

core::VehicleSeam* ActiveTruck() {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    return roster ? roster->GetActiveVehicle() : nullptr;
}

// Uses the first box collider of the car and returns false when it has none. The slack comes off
// each half extent, so a box with halves 1.00 and 2.25 m becomes 0.85 and 2.10 m, and two cars
// meeting face to face must sink about 0.3 m into each other before they count.
bool FootprintOfCar(const CarData& car, FootprintBox& out) {
    for (Collider* c : car.colliders)
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            out = FootprintBox::Of(*box);
            out.half -= glm::vec2(kContactSlack);
            return true;
        }
    return false;
}

// Where a truck parked across a lane's edge stands: beside the lane nearest `near` on its kerb side
// (away from the other lanes), nose turned into it, so its front corner pokes well into the lane.
bool LaneEdgePose(const TrafficLaneManager& traffic, const glm::vec3& near, glm::vec3& at, glm::vec3& look) {
    const auto flat = [](const glm::vec3& v) { return glm::vec2(v.x, v.z); };
    int bestLane = -1;
    float bestT = 0.0f, bestDistance = 1e30f;
    for (int lane = 0; lane < traffic.LaneCount(); ++lane) {
        const LaneCurve& shape = traffic.LaneShape(lane);
        if (shape.cachedLength < 40.0f) continue;  // junction lanes and short links: not a kerb to park at
        // Samples t from 0.05 to 0.95 and leaves out the lane's two ends. The strict comparison
        // below keeps the earlier lane on a tie.
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            const float d = glm::distance(flat(shape.GetPosition(t)), flat(near));
            if (d < bestDistance) bestDistance = d, bestLane = lane, bestT = t;
        }
    }
    // No lane of at least 40 m exists, so there is nothing to park beside.
    if (bestLane < 0) return false;
    const LaneCurve& shape = traffic.LaneShape(bestLane);
    const glm::vec3 centre = shape.GetPosition(bestT);
    const glm::vec3 along = shape.GetDirection(bestT) * glm::vec3(0, 0, 1);
    // Up crossed with the lane's direction: a lane running along +z has +x as its right.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
    // The kerb is the side whose ground is farther from every other lane.
    const auto clearance = [&](const glm::vec3& p) {
        // The other lanes, short ones included, are sampled at 17 points. If there is no other
        // lane, both sides give 1e30 and the comparison below settles on the right.
        float nearest = 1e30f;
        for (int lane = 0; lane < traffic.LaneCount(); ++lane) {
            if (lane == bestLane) continue;
            const LaneCurve& other = traffic.LaneShape(lane);
            for (int i = 0; i <= 16; ++i)
                nearest = std::min(nearest, glm::distance(flat(other.GetPosition(i / 16.0f)), flat(p)));
        }
        return nearest;
    };
    const float side = clearance(centre + right * 3.0f) >= clearance(centre - right * 3.0f) ? 1.0f : -1.0f;
    constexpr float kOffCentre = 2.6f;  // m from the lane's centre line to the truck's
    constexpr float kTurnIn = glm::radians(15.0f);
    // PutTruckAt passes the same vector as `near` and `at`, so `at` must not be written before the
    // lane search above is done with `near`.
    at = centre + right * (side * kOffCentre);
    look = glm::angleAxis(side * kTurnIn, glm::vec3(0, 1, 0)) * along;
    log::Info("--truck-at: the truck stands across the edge of lane {} at {:.2f}, {:.0f},{:.0f}", bestLane,
              bestT, at.x, at.z);
    return true;
}

// Puts the truck on the ground at a camera point of the map, facing where the camera looks; with
// ":lane-edge" after the name, across the edge of the lane nearest that point.
bool PutTruckAt(InProcessGame& game, const std::string& spec, int map, const TrafficLaneManager& traffic) {
    constexpr std::string_view kLaneEdge = ":lane-edge";
    // The name has to be longer than the suffix, so a bare ":lane-edge" is looked up as a point
    // name instead of leaving an empty one. "depot:lane-edge" gives the name "depot".
    const bool laneEdge = spec.size() > kLaneEdge.size() && spec.ends_with(kLaneEdge);
    const std::string name = laneEdge ? spec.substr(0, spec.size() - kLaneEdge.size()) : spec;
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(Application::contentPath, issues);
    // The range check must come before `map` is used as an index below.
    if (map < 0 || static_cast<std::size_t>(map) >= content.maps.size()) return false;
    const content::CameraPointDef* point = content.maps[map].FindCamera(name);
    if (point == nullptr) {
        std::string names;
        for (const auto& p : content.maps[map].cameraPoints) names += (names.empty() ? "" : ", ") + p.name;
        log::Error("--truck-at {}: map {} has no such point; it has {}", name, map, names);
        return false;
    }
    core::VehicleSeam* truck = ActiveTruck();
    if (truck == nullptr) return false;
    // The height is a placeholder until the ray below finds the ground. LaneEdgePose, when it is
    // used, replaces the whole point and reads the old one only for its horizontal position.
    glm::vec3 at(point->position.x, 0.0f, point->position.z);
    glm::vec3 look = point->lookAt - point->position;
    if (laneEdge && !LaneEdgePose(traffic, at, at, look)) {
        log::Error("--truck-at {}: map {} has no lane to park beside", spec, map);
        return false;
    }
    // The ray starts 500 m above the point and reaches 500 m below it. If it hits nothing, or
    // there is no physics world, the height stays as it was.
    if (PhysicsWorld* physics = PhysicsWorld::Of(game.world))
        if (auto hit = physics->Raycast(at + glm::vec3(0, 500, 0), {0, -1, 0}, 1000.0f)) at.y = hit->point.y;
    // Flattened so the truck stands level. A camera looking straight down leaves almost no length,
    // which could not be normalized, so +z is used then.
    look.y = 0.0f;
    if (glm::length(look) < 1e-3f) look = {0, 0, 1};
    // ActiveTruck returned a vehicle, so the roster instance is not null here. The 0.3 m lift
    // starts the truck a little above the ground that was hit.
    core::VehicleManagerSeam::Instance()->SpawnVehicle(
        *truck, at + glm::vec3(0, 0.3f, 0), glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0)));
    return true;
}

// A car for the log: its lane, progress, mode and whether it is on the road.
std::string Describe(const TrafficLaneManager& traffic, int id) {
    int lane = -1;
    // FindCar also fills in `lane`. The text gives both the car's point on its lane and the place
    // where its body is drawn, so a gap between the two can be seen; a car without a body is
    // printed as drawn at 0,0.
    const AIVehicleLaneData* v = traffic.FindCar(id, &lane);
    if (v == nullptr) return "car " + std::to_string(id) + " (on no lane)";
    const int model = traffic.cars().model[id];
    const glm::vec3 onLane = traffic.LanePoint(lane, v->vehicleProgress);
    const GameObject* body = traffic.carObjects()[id].vehicleObj;
    const glm::vec3 drawn = body ? body->transform().position() : glm::vec3(0.0f);
    return fmt::format(
        "car {} ({}, lane {} at {:.3f} of {:.0f} m ({:.1f},{:.1f}), drawn at {:.1f},{:.1f}, mode {}, "
        "speed {:.2f}, still for {:.1f} s, {})",
        id, model >= 0 ? traffic.carTemplates[model].name : "?", lane, v->vehicleProgress,
        traffic.LaneShape(lane).cachedLength, onLane.x, onLane.z, drawn.x, drawn.z, v->calculationMode,
        v->vehicleSpeed, traffic.cars().waited[id],
        traffic.cars().isOnRoad[id] ? "on the road" : "knocked off it");
}

// What is remembered about one car. `visible` and `lastSeen` serve the check for cars that pop in
// or out, while `anchor`, `stillSince` and `counted` serve the slower stuck check. `counted` is
// not reset, so a car adds at most one to the stuck total in a run.
struct CarWatch {
    glm::vec3 anchor{0.0f};  // where it was when it last moved
    double stillSince = 0.0;
    bool counted = false;
    bool visible = false;
    glm::vec3 lastSeen{0.0f};
};

// Whether the main camera shows a point (within its far view and its picture's sides).
bool InView(const Camera* camera, const glm::vec3& point) {
    if (camera == nullptr) return false;
    const Transform& t = camera->transform();
    const glm::vec3 to = point - t.position();
    const float distance = glm::length(to);
    if (distance > camera->farClip) return false;
    // Point-blank counts as in view, which also keeps the division by `distance` below away from
    // zero.
    if (distance < 1.0f) return true;
    // The test is a cone round the view direction, as wide as the picture's larger half angle, so
    // points above or below the picture can pass too. A vertical field of 60 degrees at an aspect
    // of 16:9 gives a half angle of about 45.7 degrees; at 30 m the slack adds about 5.7.
    const float halfVertical = glm::radians(camera->fieldOfView * 0.5f);
    const float halfHorizontal = std::atan(std::tan(halfVertical) * std::max(camera->aspect(), 1.0f));
    const glm::vec3 forward = t.forward();
    // A car is a few metres long: count it in view when any of it may be.
    const float slack = std::atan2(3.0f, distance);
    return std::acos(std::clamp(glm::dot(to / distance, forward), -1.0f, 1.0f)) <= halfHorizontal + slack;
}

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
struct ScratchDataDir {
    std::filesystem::path path;
    bool Create() {
        // mkdtemp replaces the X characters in place, so it needs a string it can write to, and
        // `pattern` holds the real folder name afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "haulvane-traffic-report-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            log::Error("--traffic-report: no temporary data folder could be made from {}", pattern);
            return false;
        }
        path = pattern;
        return true;
    }
    ~ScratchDataDir() {
        // `path` is set only after the folder was made, so an object whose Create failed or was
        // not called removes nothing.
        if (path.empty()) return;
        // The overload with an error code is used so that a file that cannot be removed does not
        // throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

int RunTrafficReport(const AppOptions& options, const std::string& truckAt, double seconds,
                     std::ostream& out) {
    if (options.map < 0) {
        log::Error("--traffic-report needs --map N");
        return 2;
    }
    // Without --data-dir each run gets a folder of its own (two reports at once must not share saves),
    // removed when the run ends.
    ScratchDataDir scratch;
    if (options.dataDir.empty() && !scratch.Create()) return 1;
    const std::filesystem::path dataDir = options.dataDir.empty() ? scratch.path : options.dataDir;
    // Constructed after `scratch` and therefore destroyed before it, so the folder is removed only
    // once the game is gone.
    InProcessGame game(options.map, options.seed, Application::contentPath, dataDir);
    TrafficLaneManager* traffic = WorldInstance<TrafficLaneManager>::Instance();
    // The loop below relies on `traffic` being set, so a map that was not entered ends the run
    // here.
    if (traffic == nullptr || ActiveTruck() == nullptr || !InProcessGame::InMap()) {
        log::Error("--traffic-report: map {} could not be entered", options.map);
        return 1;
    }
    if (!truckAt.empty() && !PutTruckAt(game, truckAt, options.map, *traffic)) return 2;
    Autopilot* pilot = nullptr;
    if (options.autoplayMode == AutoplayMode::Deliveries) {
        pilot = &game.world.CreateObject("Autopilot").AddComponent<Autopilot>();
        pilot->deliveries = options.autoplayDeliveries;
    } else if (options.autoplayMode != AutoplayMode::None) {
        log::Error("--traffic-report plays only --autoplay deliveries=N");
        return 2;
    }

    std::vector<CarWatch> watch;
    std::set<std::uint64_t> overlapping, truckContacts;
    long overlapPairs = 0, stuckCars = 0, popsVisible = 0, truckPushes = 0;
    double nearSum = 0.0;
    long nearSamples = 0, nearMin = -1;
    float worstPush = 0.0f;
    glm::vec3 lastTruckVelocity(0.0f);
    bool pushCounted = false;

    // Rounded to the nearest frame, so a quotient that falls just short of a whole number does not
    // lose one. Zero seconds runs no frame and still prints a report.
    const auto frames = static_cast<long>(std::llround(seconds / InProcessGame::kFrame));
    for (long frame = 0; frame < frames; ++frame) {
        game.Frame();
        const double now = frame * InProcessGame::kFrame;
        // Fetched again in every frame instead of being kept, since the active vehicle may change.
        // A frame without a truck transform is stepped but not measured.
        core::VehicleSeam* truck = ActiveTruck();
        Transform* truckTransform = truck ? truck->VehicleTransform() : nullptr;
        if (truckTransform == nullptr) continue;
        const glm::vec3 truckAtNow = truckTransform->position();
        const Camera* camera =
            controls::CameraManager::Instance() ? controls::CameraManager::Instance()->mainCamera : nullptr;
        // Must come before the loops below, which index `watch` by car id. It only grows, so what
        // is known about the earlier cars is kept.
        if (watch.size() < traffic->carObjects().size()) watch.resize(traffic->carObjects().size());

        // Cars that are drawn this frame, with their ground boxes.
        std::vector<std::pair<int, FootprintBox>> shown;
        for (std::size_t id = 0; id < traffic->carObjects().size(); ++id) {
            const CarData& car = traffic->carObjects()[id];
            // A body moved below -1000 m counts as not drawn, even if its object is active.
            const bool visible = car.vehicleObj && car.vehicleObj->activeInHierarchy() &&
                                 car.vehicleObj->transform().position().y > -1000.0f;
            CarWatch& w = watch[id];
            const glm::vec3 at = visible ? car.vehicleObj->transform().position() : w.lastSeen;
            // A pop is a change of visibility in either direction. A car that vanished is judged
            // at the place it was last seen. InView is false without a camera, so the log line
            // below can use the pointer.
            if (visible != w.visible && now >= kSettle && InView(camera, at)) {
                ++popsVisible;
                log::Debug("traffic report: {:.1f} s: {} {} in view, {:.0f} m from the camera", now,
                           Describe(*traffic, static_cast<int>(id)), visible ? "appears" : "vanishes",
                           glm::distance(at, camera->transform().position()));
            }
            // Updated after the comparison above, which needs the state of the previous measured
            // frame.
            w.visible = visible;
            if (visible) w.lastSeen = at;
            FootprintBox box;
            // A car without a box collider still takes part in the pop check but is left out of
            // overlaps, contacts and the count near the truck.
            if (visible && FootprintOfCar(car, box)) shown.emplace_back(static_cast<int>(id), box);
        }

        // Overlapping pairs, once per encounter.
        std::set<std::uint64_t> now_overlapping;
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const FootprintBox &a = shown[i].second, &b = shown[j].second;
                // Half the diagonal of each box is the farthest it can reach from its centre, so
                // pairs farther apart than the sum are skipped before the costlier Overlap test.
                // Halves of 0.85 and 2.10 m reach about 2.27 m, so two such cars are compared only
                // within about 4.53 m.
                const float reach = glm::length(a.half) + glm::length(b.half);
                if (glm::distance(a.centre, b.centre) > reach) continue;
                if (!Overlap(a, b)) continue;
                const auto lo = static_cast<std::uint64_t>(std::min(shown[i].first, shown[j].first));
                const auto hi = static_cast<std::uint64_t>(std::max(shown[i].first, shown[j].first));
                // The smaller id goes into the upper 32 bits, so a pair has one key whatever its
                // order: cars 7 and 3 give 3 * 2^32 + 7.
                const std::uint64_t key = lo << 32 | hi;
                now_overlapping.insert(key);
                if (!overlapping.count(key)) {
                    ++overlapPairs;
                    log::Debug("traffic report: {:.1f} s: {} overlaps {}", now,
                               Describe(*traffic, shown[i].first), Describe(*traffic, shown[j].first));
                }
            }
        // Keeps only the pairs of this frame. A pair that parts and meets again is therefore a new
        // encounter and is counted again.
        overlapping.swap(now_overlapping);

        // Pushes: a car against the truck while the truck's speed jumps.
        RigFootprint rig;
        rig.AddTruck(*truckTransform);
        bool contact = false;
        for (const auto& [id, box] : shown) {
            for (int k = 0; k < rig.count() && !contact; ++k) contact = Overlap(box, rig.box(k));
            if (contact) break;
        }
        const glm::vec3 velocity = truck->Body() ? truck->Body()->velocity() : glm::vec3(0.0f);
        // The length of the vector difference, so a sudden change of direction counts as well as
        // one of speed. Going from 10 to 8.5 m/s in a straight line gives 1.5, above kPushDeltaV.
        const float jump = glm::length(velocity - lastTruckVelocity);
        // Stored in frames without contact too; otherwise the next jump would add up the changes
        // of several frames.
        lastTruckVelocity = velocity;
        // One push at most for each unbroken contact; losing contact arms the counter again. Jumps
        // of 1.5 and 2.0 m/s during one contact give one push and a worst value of at least 2.0.
        if (!contact) pushCounted = false;
        if (contact && jump > kPushDeltaV && !pushCounted) {
            ++truckPushes;
            pushCounted = true;
        }
        // Takes in jumps below the push threshold, so the worst value can be above zero while no
        // push was counted.
        if (contact) worstPush = std::max(worstPush, jump);

        // Everything below runs on frames 0, 30, 60 and so on; code that has to run in each frame
        // belongs above this line.
        if (frame % kSampleEvery != 0) continue;
        long near = 0;
        for (const auto& [id, box] : shown)
            if (glm::distance(box.centre, glm::vec2(truckAtNow.x, truckAtNow.z)) < kNearTruck) ++near;
        nearSum += static_cast<double>(near);
        ++nearSamples;
        // -1 stands for no sample yet, so that a true minimum of zero can be told apart from it.
        nearMin = nearMin < 0 ? near : std::min(nearMin, near);

        // Stuck: on the road, not moved for a minute, and not near the truck it might wait for.
        for (int lane = 0; lane < traffic->LaneCount(); ++lane)
            for (const AIVehicleLaneData& v : traffic->CarsOnLane(lane)) {
                CarWatch& w = watch[v.vehicleId];
                // Movement is judged by progress along the lane, not by where the body is drawn.
                const glm::vec3 at = traffic->LanePoint(lane, v.vehicleProgress);
                const bool onRoad = traffic->cars().isOnRoad[v.vehicleId] != 0;
                // Each of these conditions restarts the clock. The distance is taken from the
                // anchor, not from the previous sample, so a car creeping 0.2 m per sample counts
                // as moving at the third one, 0.6 m away.
                if (!onRoad || glm::distance(at, w.anchor) > kStuckMove ||
                    glm::distance(at, truckAtNow) < kTruckReason ||
                    v.lastBlockageReason == BlockageType::Player) {
                    w.anchor = at;
                    w.stillSince = now;
                    continue;
                }
                // Runs only on sampled frames, so a car is noticed at the first sample more than
                // kStuckAfter seconds after its clock last restarted.
                if (!w.counted && now - w.stillSince > kStuckAfter) {
                    w.counted = true;
                    ++stuckCars;
                    log::Debug("traffic report: {:.1f} s: {} stuck at {:.0f},{:.0f}, {:.0f} m from the truck",
                               now, Describe(*traffic, v.vehicleId), at.x, at.z,
                               glm::distance(at, truckAtNow));
                    if (v.vehicleProgress > 0.8f)
                        log::Debug("traffic report: its way on: {}", traffic->ExplainHold(lane, v.vehicleId));
                }
            }
    }

    // Logs the cars within 20 m of the truck at the end; no total depends on it.
    if (core::VehicleSeam* truck = ActiveTruck(); truck && truck->VehicleTransform()) {
        const glm::vec3 at = truck->VehicleTransform()->position();
        for (int lane = 0; lane < traffic->LaneCount(); ++lane)
            for (const AIVehicleLaneData& v : traffic->CarsOnLane(lane))
                if (glm::distance(traffic->LanePoint(lane, v.vehicleProgress), at) < 20.0f)
                    log::Debug("traffic report: at the end, {} is {:.0f} m from the truck, waiting for {}",
                               Describe(*traffic, v.vehicleId),
                               glm::distance(traffic->LanePoint(lane, v.vehicleProgress), at),
                               static_cast<int>(v.lastBlockageReason));
    }
    // Counts car objects by template name, whether or not they are on a lane. The map keeps the
    // names sorted, which gives the JSON keys a steady order.
    std::map<std::string, int> mix;
    for (std::size_t id = 0; id < traffic->carObjects().size(); ++id) {
        const int model = traffic->cars().model[id];
        mix[model >= 0 && model < static_cast<int>(traffic->carTemplates.size())
                ? traffic->carTemplates[model].name
                : "unknown"]++;
    }
    // The mean is rounded to two decimals: 37 cars over 3 samples print as 12.33. A run without
    // samples prints 0 for both the mean and the minimum, the -1 being raised to 0.
    out << "{\"map\":" << options.map << ",\"seed\":" << options.seed << ",\"seconds\":" << seconds
        << ",\"cars\":" << traffic->TotalAIVehicles() << ",\"overlap_pairs\":" << overlapPairs
        << ",\"stuck_cars\":" << stuckCars << ",\"near_truck_mean\":"
        << (nearSamples > 0 ? std::round(nearSum / nearSamples * 100.0) / 100.0 : 0.0)
        << ",\"near_truck_min\":" << std::max(nearMin, 0L) << ",\"pops_visible\":" << popsVisible
        << ",\"mix\":{";
    bool first = true;
    for (const auto& [name, count] : mix) {
        out << (first ? "" : ",") << "\"" << name << "\":" << count;
        first = false;
    }
    out << "},\"truck_pushes\":" << truckPushes
        << ",\"truck_push_worst\":" << std::round(worstPush * 100.0f) / 100.0f;
    // The key is present only when the autopilot was asked to make deliveries, so readers must not
    // expect it in each report.
    if (pilot) out << ",\"deliveries\":" << pilot->report.deliveriesDone;
    out << "}" << std::endl;
    return 0;
}

}  // namespace hv::app
