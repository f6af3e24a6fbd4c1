// One whole headless frame of map 1 as the game runs it: the scene the app assembles (managers, maps,
// trucks, HUD, missions, traffic with its level-entry pre-fill of 200 cars), physics, and the saved
// truck driving a closed loop of traffic lanes through the controls layer's logical inputs, lap after
// lap for the whole run. Reports the median and the 99th percentile frame as counters next to Google
// Benchmark's mean, the length of road the truck drove (summed frame by frame, not the straight line
// from start to end), the loop's length and the share of timed frames the truck stood still.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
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

// Map 1 in traffic with the truck set on a looping lane route and up to speed.
struct MapOneInTraffic {
    int quietLog = [] {
        log::Init(spdlog::level::warn);
        return 0;
    }();
    app::InProcessGame game{1, 1, HAULVANE_CONTENT_DIR,
                            std::filesystem::temp_directory_path() / "haulvane-game-frame-bench"};
    World& world = game.world;
    InputState& input = game.input;
    std::vector<glm::vec3> loop;
    float loopMetres = 0.0f;
    bool ready = false;

    MapOneInTraffic() {
        TrafficLaneManager* traffic = WorldInstance<TrafficLaneManager>::Instance();
        if (!Truck() || !traffic || traffic->TotalAIVehicles() == 0) return;
        loop = LaneLoop(*traffic, Truck()->position(), 3000.0f);
        if (loop.size() < 3) return;
        for (std::size_t i = 0; i < loop.size(); ++i)
            loopMetres += glm::distance(loop[i], loop[(i + 1) % loop.size()]);
        // Onto the first lane of the loop, facing along it, then up to speed.
        const glm::vec3 ahead = loop[1] - loop[0];
        core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
        roster->SpawnVehicle(*roster->GetActiveVehicle(), loop[0] + glm::vec3(0, 0.3f, 0),
                             glm::quatLookAtLH(glm::normalize(ahead), glm::vec3(0, 1, 0)));
        lastPosition = loop[0];
        for (int f = 0; f < 240; ++f) Step();
        ready = true;
    }

    // Lanes one after another, each joining the next (the map's own lane records).
    struct LaneGraph {
        const TrafficLaneManager& traffic;
        const MapTrafficData& map;
        std::vector<std::vector<int>> next;  // by flat lane
        std::vector<JointLaneData> refs;     // flat lane -> road and lane

        LaneGraph(const TrafficLaneManager& t, const MapTrafficData& m)
            : traffic(t), map(m), next(t.LaneCount()), refs(t.LaneCount()) {
            for (std::size_t r = 0; r < map.roadData.size(); ++r) {
                for (std::size_t l = 0; l < map.roadData[r].lanes.size(); ++l) {
                    const JointLaneData ref{static_cast<int>(r), static_cast<int>(l)};
                    const int flat = traffic.LaneIndex(ref);
                    if (flat < 0) continue;
                    refs[flat] = ref;
                    for (const JointLaneData& joint : map.roadData[r].lanes[l].jointLanes) {
                        const int to = traffic.LaneIndex(joint);
                        if (to >= 0) next[flat].push_back(to);
                    }
                }
            }
        }
        // Fewest lanes from `from` to every lane (-1: none), with the lane each was reached from.
        std::vector<int> Search(int from, std::vector<int>& cameFrom) const {
            std::vector<int> hops(next.size(), -1);
            cameFrom.assign(next.size(), -1);
            std::deque<int> open{from};
            hops[from] = 0;
            while (!open.empty()) {
                const int at = open.front();
                open.pop_front();
                for (int to : next[at]) {
                    if (hops[to] >= 0) continue;
                    hops[to] = hops[at] + 1;
                    cameFrom[to] = at;
                    open.push_back(to);
                }
            }
            return hops;
        }
        static std::vector<int> PathTo(int to, const std::vector<int>& cameFrom) {
            std::vector<int> path;
            for (int at = to; at >= 0; at = cameFrom[at]) path.push_back(at);
            std::reverse(path.begin(), path.end());
            return path;
        }
    };

    // A closed loop of lanes through the lane nearest `from`: out to a lane at least `metres` of
    // driving away (or the farthest one) by the fewest lanes, and back the same way. Points every few
    // metres; the last joins the first.
    static std::vector<glm::vec3> LaneLoop(const TrafficLaneManager& traffic, const glm::vec3& from,
                                           float metres) {
        const MapTrafficData* map = traffic.activeMapTrafficData();
        if (!map || traffic.LaneCount() == 0) return {};
        const LaneGraph graph(traffic, *map);
        int start = -1;
        float best = 1e30f;
        for (int flat = 0; flat < traffic.LaneCount(); ++flat) {
            if (map->roadData[graph.refs[flat].roadId].intersectionId >= 0) continue;
            const float d = glm::distance(traffic.LaneShape(flat).points[0], from);
            if (d < best) best = d, start = flat;
        }
        if (start < 0) return {};
        std::vector<int> outFrom, backFrom;
        const std::vector<int> hops = graph.Search(start, outFrom);
        // Turning points by how far out they are; the first that leads back closes the loop.
        std::vector<std::pair<float, int>> far;
        for (int flat = 0; flat < traffic.LaneCount(); ++flat)
            if (hops[flat] > 0) far.push_back({glm::distance(traffic.LaneShape(flat).points[0], from), flat});
        // Straight-line distance to the turning point is a first guess at a quarter of the lap.
        const float wanted = metres / 4.0f;
        std::sort(far.begin(), far.end(), [&](const auto& a, const auto& b) {
            return std::abs(a.first - wanted) < std::abs(b.first - wanted);
        });
        std::vector<glm::vec3> longest;
        for (const auto& [distance, turn] : far) {
            const std::vector<int> back = graph.Search(turn, backFrom);
            if (back[start] < 0) continue;
            std::vector<int> lanes = LaneGraph::PathTo(turn, outFrom);
            std::vector<int> home = LaneGraph::PathTo(start, backFrom);
            // home runs turn .. start: both ends are already in the loop.
            lanes.insert(lanes.end(), home.begin() + 1, home.end() - 1);
            std::vector<glm::vec3> points;
            float length = 0.0f;
            for (int flat : lanes) {
                const LaneCurve& shape = traffic.LaneShape(flat);
                const int steps = std::max(2, static_cast<int>(shape.cachedLength / 4.0f));
                for (int s = 0; s < steps; ++s)
                    points.push_back(shape.GetPosition(static_cast<float>(s) / steps));
                length += shape.cachedLength;
            }
            // Long enough to be a drive, short enough that a run laps it.
            if (length >= metres * 0.6f && length <= metres * 1.6f) return points;
            if (points.size() > longest.size()) longest = std::move(points);
        }
        return longest;
    }

    // The next stretch of the loop from the point nearest the truck (searched a little way on from
    // the last one, so a lane passing close by later in the lap is not taken for it), wrapped round, so
    // the driver never sees the route end.
    std::vector<glm::vec3> RouteAhead(const glm::vec3& position) {
        float best = 1e30f;
        std::size_t nearest = along;
        for (std::size_t k = 0; k < 40 && k < loop.size(); ++k) {
            const std::size_t i = (along + k) % loop.size();
            const float d = glm::distance(loop[i], position);
            if (d < best) best = d, nearest = i;
        }
        along = nearest;
        std::vector<glm::vec3> ahead;
        for (std::size_t k = 0; k < 120 && k < loop.size(); ++k)
            ahead.push_back(loop[(along + k) % loop.size()]);
        return ahead;
    }

    // Speed from the distance moved since the last call, one frame ago.
    void Steer() {
        Transform* truck = Truck();
        if (!truck) return;
        const float moved = glm::distance(truck->position(), lastPosition);
        const float speed = moved / static_cast<float>(kFrame);
        lastPosition = truck->position();
        const app::DriveCommand command = app::FollowPath(RouteAhead(truck->position()), truck->position(),
                                                          truck->forward(), speed, 12.0f, 14.0f);
        input.SetAxis("left_analog_horizontal", command.steer);
        input.SetAxis("right_trigger", command.throttle);
        input.SetAxis("left_trigger", command.brake);
        input.SetLastDeviceKind("controller");
        lastMoved = moved;
    }
    void Step() {
        Steer();
        world.Frame(kFrame);
    }
    glm::vec3 lastPosition{0.0f};
    float lastMoved = 0.0f;
    std::size_t along = 0;
};

void BM_MapOneGameFrameInTraffic(benchmark::State& state) {
    MapOneInTraffic game;
    if (!game.ready) {
        state.SkipWithError("map 1 did not start with the truck and traffic out");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    double driven = 0.0;
    std::int64_t standing = 0;
    for (auto _ : state) {
        // The driver's hands are the player's, not the frame's: steering is worked out untimed.
        state.PauseTiming();
        game.Steer();
        driven += game.lastMoved;
        if (game.lastMoved < 1.0f * static_cast<float>(kFrame)) ++standing;  // under 1 m/s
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
    state.counters["cars"] = WorldInstance<TrafficLaneManager>::Instance()->TotalAIVehicles();
    state.counters["driven_m"] = driven;
    state.counters["loop_m"] = game.loopMetres;
    state.counters["laps"] = driven / std::max(1.0f, game.loopMetres);
    state.counters["standing_pct"] = 100.0 * static_cast<double>(standing) /
                                     std::max<double>(1.0, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MapOneGameFrameInTraffic)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
