// The truck drives straight through a busy town junction of map 0 in the assembled game scene, with
// the real lane network and traffic manager. Every frame, no traffic car on the road may overlap the
// truck or another traffic car (footprints: collider boxes on the ground plane).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/autopilot/autopilot.h"
#include "app/in_process_game.h"
#include "core/game/game_manager.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "support/temp_dir.h"
#include "traffic/footprint.h"
#include "traffic/traffic_lane_manager.h"

namespace hv::app {
namespace {

// One step length serves both for advancing the world and for working out the truck's speed from
// the distance it moved.
constexpr double kFrame = 1.0 / 60.0;
// Bodies resting against each other touch; passing through is deeper than this (m).
constexpr float kContactSlack = 0.15f;

// A collider's ground box, shrunk by the slack so resting contact does not count as passing through.
FootprintBox FootprintOf(const BoxCollider& box) {
    FootprintBox print = FootprintBox::Of(box);
    // Both boxes of a pair are shrunk on every side, so two aligned boxes must sink 0.30 m into
    // each other before they count as overlapping. The lower bound keeps a box thinner than the
    // slack from getting a negative size: a half width of 0.1 becomes 0.
    print.half = glm::max(print.half - kContactSlack, glm::vec2(0.0f));
    return print;
}

core::VehicleSeam* ActiveTruck() {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    return roster ? roster->GetActiveVehicle() : nullptr;
}

// Looks the truck up afresh on each call and gives null when there is no vehicle manager or no
// active vehicle.
Transform* TruckTransform() {
    core::VehicleSeam* truck = ActiveTruck();
    return truck ? truck->VehicleTransform() : nullptr;
}

// Lanes by road and lane number of the active map.
struct LaneAddress {
    // -1 marks an address not filled in, which the test uses to notice that no straight lane was
    // found.
    int road = -1, lane = -1;
};

// Lanes store only the lanes they lead to, so finding those that lead into one means searching the
// whole map. Results come in rising road and lane order, which makes front() the same choice on
// each run with the same map.
std::vector<LaneAddress> LanesInto(const MapTrafficData& map, const LaneAddress& to) {
    std::vector<LaneAddress> from;
    for (std::size_t r = 0; r < map.roadData.size(); ++r)
        for (std::size_t l = 0; l < map.roadData[r].lanes.size(); ++l)
            for (const JointLaneData& j : map.roadData[r].lanes[l].jointLanes)
                if (j.roadId == to.road && j.laneId == to.lane)
                    from.push_back({static_cast<int>(r), static_cast<int>(l)});
    return from;
}

// Picks a junction and a straight lane over it, builds a route of four lanes (two before, the
// crossing, one after), puts the truck at its start and drives it by FollowPath while other
// approaches are fed with cars. Overlaps are collected rather than failing at once, so the report
// can show several together.
TEST(TrafficJunction, TruckDrivesThroughATownJunctionAndNoCarPassesThroughAnother) {
    log::Init(spdlog::level::warn);
    test::TempDir data("junction");
    InProcessGame game(0, 3, HAULVANE_CONTENT_DIR, data.path());
    TrafficLaneManager* traffic = WorldInstance<TrafficLaneManager>::Instance();
    ASSERT_NE(traffic, nullptr);
    ASSERT_NE(TruckTransform(), nullptr) << "map 0 was not entered";
    ASSERT_GE(traffic->TotalAIVehicles(), 100);
    const MapTrafficData& map = *traffic->activeMapTrafficData();

    // The town junction nearest the town-junction camera point, and a straight way across it.
    const glm::vec3 townJunction(-500, 0, 500);
    int junctionRoad = -1;
    float best = 1e30f;
    for (std::size_t r = 0; r < map.roadData.size(); ++r) {
        // Roads with a negative intersectionId are not part of a junction.
        if (map.roadData[r].intersectionId < 0) continue;
        const float d = glm::distance(
            traffic->LaneShape(traffic->LaneIndex({static_cast<int>(r), 0})).points[0], townJunction);
        if (d < best) best = d, junctionRoad = static_cast<int>(r);
    }
    ASSERT_GE(junctionRoad, 0);
    LaneAddress across;
    for (int l = 0; l < static_cast<int>(map.roadData[junctionRoad].lanes.size()); ++l) {
        const LaneCurve& shape = traffic->LaneShape(traffic->LaneIndex({junctionRoad, l}));
        const glm::vec3 way = shape.points[3] - shape.points[0];
        const glm::vec3 start = shape.GetDirection(0.0f) * glm::vec3(0, 0, 1);
        // Compares the line from the lane's first point to its last with the direction it starts
        // in. Above 0.99 means they differ by less than about 8 degrees; an even quarter turn has
        // its end 45 degrees off, gives about 0.71 and is passed over.
        if (glm::dot(glm::normalize(way), start) > 0.99f) {
            across = {junctionRoad, l};
            break;
        }
    }
    ASSERT_GE(across.lane, 0) << "the junction has no straight lane";
    const std::vector<LaneAddress> approach = LanesInto(map, across);
    ASSERT_FALSE(approach.empty());
    // One more lane back gives the truck a run-up, so it reaches the junction already moving.
    const std::vector<LaneAddress> before = LanesInto(map, approach.front());
    ASSERT_FALSE(before.empty());
    const JointLaneData exit = map.roadData[across.road].lanes[across.lane].jointLanes.front();

    std::vector<glm::vec3> route;
    for (const LaneAddress& a :
         {before.front(), approach.front(), across, LaneAddress{exit.roadId, exit.laneId}}) {
        const LaneCurve& shape = traffic->LaneShape(traffic->LaneIndex({a.road, a.lane}));
        // Samples run from 0 to 23/24 and stop short of the lane's end, since the next lane starts
        // there and would repeat the point. Four lanes give 96 points.
        for (int s = 0; s < 24; ++s) route.push_back(shape.GetPosition(s / 24.0f));
    }
    const glm::vec3 start = route.front();
    const glm::vec3 junctionCentre =
        traffic->LaneShape(traffic->LaneIndex({across.road, across.lane})).GetPosition(0.5f);
    // The truck starts 0.3 m above the lane so that it settles onto the road, and faces along the
    // first two steps of the route.
    core::VehicleManagerSeam::Instance()->SpawnVehicle(
        *ActiveTruck(), start + glm::vec3(0, 0.3f, 0),
        glm::quatLookAtLH(glm::normalize(route[2] - route[0]), glm::vec3(0, 1, 0)));

    // The other ways into the junction, kept busy while the truck comes.
    std::vector<LaneAddress> feeders;
    for (int l = 0; l < static_cast<int>(map.roadData[junctionRoad].lanes.size()); ++l)
        for (const LaneAddress& in : LanesInto(map, {junctionRoad, l}))
            if (in.road != approach.front().road) feeders.push_back(in);
    ASSERT_FALSE(feeders.empty());

    std::vector<BoxCollider*> truckBoxes;
    // Collected after the truck has been placed and kept for the whole drive, so the active truck
    // must not be exchanged during the loop.
    TruckTransform()->gameObject().GetComponentsInChildren<BoxCollider>(truckBoxes, false);
    ASSERT_FALSE(truckBoxes.empty());

    glm::vec3 last = TruckTransform()->position();
    float closest = 1e30f;
    int carsNearJunction = 0;
    bool through = false;
    std::vector<std::string> faults;
    // At most 2400 frames, which is 40 s of game time. Ten faults end the drive early, as more
    // would only lengthen the report.
    for (int frame = 0; frame < 60 * 40 && faults.size() < 10; ++frame) {
        // Each feeder lane is asked for another car every half second.
        if (frame % 30 == 0)
            for (const LaneAddress& f : feeders) traffic->SpawnRandomTrafficVehicle(f.road, f.lane);
        Transform* truck = TruckTransform();
        // Speed comes from the distance moved since the previous pass. It is zero on the first
        // pass, because last was read just before the loop.
        const float speed = glm::distance(truck->position(), last) / static_cast<float>(kFrame);
        last = truck->position();
        DriveCommand drive = FollowPath(route, truck->position(), truck->forward(), speed, 10.0f, 9.0f);

        const auto describe = [&](int id) {
            int lane = -1;
            // FindCar also fills in the lane. For a car it no longer finds, the text is just the
            // id.
            const AIVehicleLaneData* v = traffic->FindCar(id, &lane);
            std::ostringstream out;
            out << "car " << id;
            if (v)
                out << " (lane " << lane << " of " << traffic->LaneShape(lane).cachedLength << " m at "
                    << v->vehicleProgress << ", mode " << v->calculationMode << ", speed " << v->vehicleSpeed
                    << ")";
            return out.str();
        };
        // Footprints of the cars on the road this frame, by car id.
        std::vector<std::pair<int, FootprintBox>> cars;
        for (int lane = 0; lane < traffic->LaneCount(); ++lane)
            for (const AIVehicleLaneData& v : traffic->CarsOnLane(lane)) {
                const CarData& car = traffic->carObjects()[v.vehicleId];
                // A car can be listed on a lane while off the road, without an object or inactive;
                // such a car has no footprint to test.
                if (!traffic->cars().isOnRoad[v.vehicleId] || !car.vehicleObj ||
                    !car.vehicleObj->activeInHierarchy())
                    continue;
                for (Collider* c : car.colliders)
                    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                        // The first box collider stands for the whole car, so each car appears
                        // once in the list.
                        cars.emplace_back(v.vehicleId, FootprintOf(*box));
                        break;
                    }
            }
        // The driver brakes for a car close ahead on the way it is taking, as a player would; a car
        // waiting at its own stop line beside the route is not in the way, even while the truck's nose
        // swings towards it coming back onto the route.
        const glm::vec2 nose = glm::vec2(truck->position().x, truck->position().z);
        const glm::vec2 ahead = glm::normalize(glm::vec2(truck->forward().x, truck->forward().z));
        // Shortest distance on the ground from a point to the route, taken over its segments.
        // Clamping t keeps the nearest point within a segment, and the small lower bound avoids
        // dividing by zero when two route points coincide.
        const auto offRoute = [&](const glm::vec2& p) {
            float best = 1e30f;
            for (std::size_t k = 0; k + 1 < route.size(); ++k) {
                const glm::vec2 a(route[k].x, route[k].z), b(route[k + 1].x, route[k + 1].z);
                const glm::vec2 ab = b - a;
                const float t =
                    std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
                best = std::min(best, glm::distance(p, a + ab * t));
            }
            return best;
        };
        for (const auto& [id, print] : cars) {
            const glm::vec2 to = print.centre - nose;
            const float along = glm::dot(to, ahead);
            // The dot product is the distance ahead and the cross product the distance to the
            // side. Facing (0, 1), a car at offset (2, 10) is 10 m ahead and 2 m aside, so the
            // truck brakes if that car is also within 2.5 m of the route.
            if (along > 0.0f && along < 16.0f && std::abs(to.x * ahead.y - to.y * ahead.x) < 2.5f &&
                offRoute(print.centre) < 2.5f)
                drive = {drive.steer, 0.0f, 1.0f};
        }
        game.input.SetAxis("left_analog_horizontal", drive.steer);
        game.input.SetAxis("right_trigger", drive.throttle);
        game.input.SetAxis("left_trigger", drive.brake);
        game.input.SetLastDeviceKind("controller");
        game.world.Frame(kFrame);

        for (const auto& [id, print] : cars)
            if (glm::distance(glm::vec3(print.centre.x, 0, print.centre.y),
                              glm::vec3(junctionCentre.x, 0, junctionCentre.z)) < 15.0f)
                ++carsNearJunction;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // Starting after i tests each pair once and never a car against itself.
            for (std::size_t j = i + 1; j < cars.size(); ++j)
                if (Overlap(cars[i].second, cars[j].second))
                    faults.push_back("frame " + std::to_string(frame) + ": " + describe(cars[i].first) +
                                     " overlaps " + describe(cars[j].first));
            for (BoxCollider* box : truckBoxes)
                if (Overlap(cars[i].second, FootprintOf(*box))) {
                    faults.push_back("frame " + std::to_string(frame) + ": " + describe(cars[i].first) +
                                     " overlaps the truck");
                    // One fault per car and frame is enough, even when the car overlaps several of
                    // the truck's boxes.
                    break;
                }
        }
        // Height is ignored here, so only the distance across the ground decides whether the truck
        // crossed the centre.
        closest = std::min(closest, glm::distance(glm::vec2(truck->position().x, truck->position().z),
                                                  glm::vec2(junctionCentre.x, junctionCentre.z)));
        if (glm::distance(truck->position(), route.back()) < 8.0f) {  // through and out
            through = true;
            break;
        }
    }
    std::string report;
    for (const std::string& f : faults) report += f + "\n";
    EXPECT_TRUE(faults.empty()) << report;
    EXPECT_LT(closest, 3.0f) << "the truck never crossed the junction";
    // Stays false both when the 40 s run out and when ten faults stopped the drive, so read the
    // overlap report first.
    EXPECT_TRUE(through) << "the truck did not come out of the junction's far side (closest " << closest
                         << " m, now " << glm::distance(TruckTransform()->position(), route.back())
                         << " m short)";
    EXPECT_GT(carsNearJunction, 0) << "no traffic came near the junction";
}

}  // namespace
}  // namespace hv::app
