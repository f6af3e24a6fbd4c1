// One whole headless frame of map 1 as the game runs it: the scene the app assembles (managers, maps,
// trucks, HUD, missions, traffic with its level-entry pre-fill of 200 cars), physics, and the saved
// truck driving a route along the traffic lanes through the controls layer's logical inputs. Reports
// the median and the 99th percentile frame as counters next to Google Benchmark's mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/in_process_game.h"
#include "core/game/game_manager.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "traffic/traffic_lane_manager.h"

namespace {

using namespace hv;

constexpr double kFrame = 1.0 / 60.0;

Transform* Truck() {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* truck = roster ? roster->GetActiveVehicle() : nullptr;
    return truck ? truck->VehicleTransform() : nullptr;
}

// Map 1 in traffic with the truck set on a long lane route and up to speed.
struct MapOneInTraffic {
    int quietLog = [] {
        log::Init(spdlog::level::warn);
        return 0;
    }();
    app::InProcessGame game{1, 1, HAULVANE_CONTENT_DIR,
                            std::filesystem::temp_directory_path() / "haulvane-game-frame-bench"};
    World& world = game.world;
    InputState& input = game.input;
    std::vector<glm::vec3> route;
    bool ready = false;

    MapOneInTraffic() {
        TrafficLaneManager* traffic = StaticInstance<TrafficLaneManager>::Instance();
        if (!Truck() || !traffic || traffic->TotalAIVehicles() == 0) return;
        route = LaneRoute(*traffic, Truck()->position(), 6000.0f);
        if (route.size() < 2) return;
        // Onto the first lane of the route, facing along it, then up to speed.
        const glm::vec3 ahead = route[1] - route[0];
        core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
        roster->SpawnVehicle(*roster->GetActiveVehicle(), route[0] + glm::vec3(0, 0.3f, 0),
                             glm::quatLookAtLH(glm::normalize(ahead), glm::vec3(0, 1, 0)));
        lastPosition = route[0];
        for (int f = 0; f < 240; ++f) Step();
        ready = true;
    }

    // Joins lanes end to start from the lane nearest `from`, always taking the first way on and never a
    // lane twice, until `metres` of road are laid out; points every few metres.
    static std::vector<glm::vec3> LaneRoute(const TrafficLaneManager& traffic, const glm::vec3& from,
                                            float metres) {
        const MapTrafficData* map = traffic.ActiveMapTrafficData;
        if (!map) return {};
        int road = -1, lane = -1;
        float best = 1e30f;
        for (std::size_t r = 0; r < map->RoadData.size(); ++r) {
            if (map->RoadData[r].IntersectionID >= 0) continue;
            for (std::size_t l = 0; l < map->RoadData[r].Lanes.size(); ++l) {
                const int flat = traffic.LaneIndex({static_cast<int>(r), static_cast<int>(l)});
                const float d = glm::distance(traffic.LaneShape(flat).points[0], from);
                if (d < best) best = d, road = static_cast<int>(r), lane = static_cast<int>(l);
            }
        }
        std::vector<glm::vec3> points;
        std::vector<char> used(traffic.LaneCount(), 0);
        float laid = 0.0f;
        while (road >= 0 && laid < metres) {
            const int flat = traffic.LaneIndex({road, lane});
            if (flat < 0 || used[flat]) break;
            used[flat] = 1;
            const LaneCurve& shape = traffic.LaneShape(flat);
            const int steps = std::max(2, static_cast<int>(shape.cachedLength / 4.0f));
            for (int s = 0; s < steps; ++s)
                points.push_back(shape.GetPosition(static_cast<float>(s) / steps));
            laid += shape.cachedLength;
            const auto& joints = map->RoadData[road].Lanes[lane].JointLanes;
            road = -1;
            for (const JointLaneData& next : joints) {
                const int nextFlat = traffic.LaneIndex(next);
                if (nextFlat >= 0 && !used[nextFlat]) {
                    road = next.RoadID, lane = next.LaneID;
                    break;
                }
            }
        }
        return points;
    }

    // Speed from the distance moved since the last call, one frame ago.
    void Steer() {
        Transform* truck = Truck();
        if (!truck) return;
        const float speed = glm::distance(truck->position(), lastPosition) / static_cast<float>(kFrame);
        lastPosition = truck->position();
        const app::DriveCommand command =
            app::FollowPath(route, truck->position(), truck->forward(), speed, 12.0f, 14.0f);
        input.SetAxis("left_analog_horizontal", command.steer);
        input.SetAxis("right_trigger", command.throttle);
        input.SetAxis("left_trigger", command.brake);
        input.SetLastDeviceKind("controller");
    }
    void Step() {
        Steer();
        world.Frame(kFrame);
    }
    glm::vec3 lastPosition{0.0f};
};

void BM_MapOneGameFrameInTraffic(benchmark::State& state) {
    MapOneInTraffic game;
    if (!game.ready) {
        state.SkipWithError("map 1 did not start with the truck and traffic out");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    const glm::vec3 start = Truck()->position();
    for (auto _ : state) {
        // The driver's hands are the player's, not the frame's: steering is worked out untimed.
        state.PauseTiming();
        game.Steer();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        game.world.Frame(kFrame);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    state.counters["cars"] = StaticInstance<TrafficLaneManager>::Instance()->TotalAIVehicles();
    state.counters["truck_moved_m"] = glm::distance(Truck()->position(), start);
}
BENCHMARK(BM_MapOneGameFrameInTraffic)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
