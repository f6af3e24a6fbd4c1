// Cost of the traffic step alone on the ring-road map: every car's lane logic for one frame, with the
// truck driving a lap so cars move between the near modes and parking. Reported as vehicle updates
// per second; the cost per car should stay flat from a light map to far more cars than the game uses.
//
// BM_TrafficFullLogic is the like-for-like figure next to a traffic simulator that updates every car
// fully each step: map 1 as the game builds it (its road colliders in the physics world, the game's
// physics road probe), filled to about 8 cars per lane-km, every car on the full near-truck logic.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/in_process_game.h"
#include "core/content/content_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "traffic/traffic_content.h"
#include "traffic/traffic_lane_manager.h"

namespace {

// Body and box only: what the step touches; meshes would only slow the set-up.
hv::GameObject& BareCar(hv::World& world, const hv::TrafficCarTemplate&, const glm::vec3& at,
                        const glm::quat& rot) {
    hv::GameObject& car = world.CreateObject("car");
    car.transform().SetPositionAndRotation(at, rot);
    auto& body = car.AddComponent<hv::RigidBody>();
    body.SetIsKinematic(true);
    car.AddComponent<hv::BoxCollider>().SetSize({1.8f, 1.4f, 4.6f});
    return car;
}

void BM_TrafficStep(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    hv::content::ContentIssues issues;
    const auto content = hv::content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    if (content.maps.size() < 2) {
        state.SkipWithError("map 1 did not load");
        return;
    }
    hv::World world;
    hv::GameObject& host = world.CreateObject("Traffic");
    host.SetActive(false);
    auto& traffic = host.AddComponent<hv::TrafficLaneManager>();
    traffic.applyEngineSettingsOnCreate = false;
    traffic.SetRoadProbe(std::make_unique<hv::FlatRoadProbe>(0.0f));
    hv::TrafficCarTemplate bare;
    bare.instantiate = BareCar;
    traffic.carTemplates.push_back(bare);
    traffic.trafficData.push_back({});
    traffic.trafficData.push_back(
        hv::BuildMapTrafficData(world, nullptr, hv::RoadLayoutsOf(content.maps[1])));
    host.SetActive(true);
    hv::GameObject& truck = world.CreateObject("Truck");
    traffic.SetActiveMap(1);
    traffic.SetActiveVehicle(&truck.transform());

    const glm::vec3 spawn = content.maps[1].spawn.position;
    traffic.SetPlayerPosition(spawn + glm::vec3(0.0f, 0.0f, 5000.0f));
    for (long attempts = 0; traffic.TotalAIVehicles() < wanted && attempts < 200L * wanted; ++attempts)
        traffic.SpawnRandomTrafficVehicle(-1, -1);

    // Drive the truck along the map's lanes: one lane after another, 25 m/s.
    int lane = 0;
    float along = 0.0f;
    const float dt = 1.0f / 60.0f;
    world.time().deltaTime = dt;
    truck.transform().SetPosition(traffic.LaneShape(lane).GetPosition(0.0f));
    for (int warm = 0; warm < 120; ++warm) traffic.Update();
    for (auto _ : state) {
        along += 25.0f * dt;
        const hv::LaneCurve& shape = traffic.LaneShape(lane);
        if (along >= shape.cachedLength) {
            along = 0.0f;
            lane = (lane + 7) % traffic.LaneCount();
        }
        truck.transform().SetPosition(shape.GetPosition(along / std::max(shape.cachedLength, 0.01f)));
        traffic.Update();
        benchmark::ClobberMemory();
    }
    const double cars = traffic.TotalAIVehicles();
    state.counters["cars"] = cars;
    state.counters["vehicle_updates_per_s"] =
        benchmark::Counter(cars * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ns_per_car"] = benchmark::Counter(
        cars * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_TrafficStep)->Arg(200)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Cars on the active map's lanes in the full calculation mode.
int FullLogicCars(const hv::TrafficLaneManager& traffic) {
    int full = 0;
    for (const hv::Road& road : traffic.activeMapTrafficData()->roadData)
        for (const hv::Lane& lane : road.lanes)
            for (const hv::AIVehicleLaneData* car : lane.activeAiVehicles)
                if (car != nullptr && car->calculationMode == 0) ++full;
    return full;
}

void BM_TrafficFullLogic(benchmark::State& state) {
    hv::log::Init(spdlog::level::warn);
    hv::app::InProcessGame game(1, 1, HAULVANE_CONTENT_DIR,
                                std::filesystem::temp_directory_path() / "haulvane-traffic-full-bench");
    auto* traffic = hv::WorldInstance<hv::TrafficLaneManager>::Instance();
    if (traffic == nullptr || traffic->activeMapTrafficData() == nullptr || traffic->LaneCount() == 0) {
        state.SkipWithError("map 1 did not start with its traffic");
        return;
    }
    // Mode ranges far beyond the map: every car is as near as the truck's neighbours are.
    traffic->calculationModeRangeScale = 1000.0f;
    double laneMetres = 0.0;
    for (int lane = 0; lane < traffic->LaneCount(); ++lane)
        laneMetres += traffic->LaneShape(lane).cachedLength;
    const int wanted = static_cast<int>(laneMetres / 1000.0 * 8.0);
    for (long attempts = 0; traffic->TotalAIVehicles() < wanted && attempts < 50L * wanted; ++attempts)
        traffic->SpawnRandomTrafficVehicle(-1, -1);
    // Let every car take up its mode (each rechecks on its own timer) and settle on its lane.
    for (int f = 0; f < 600; ++f) game.Frame();

    game.world.time().deltaTime = static_cast<float>(hv::app::InProcessGame::kFrame);
    long raycasts = 0;
    for (auto _ : state) {
        traffic->Update();
        raycasts += traffic->raycastsThisFrame();
        benchmark::ClobberMemory();
    }
    const double cars = traffic->TotalAIVehicles();
    state.counters["cars"] = cars;
    state.counters["lane_km"] = laneMetres / 1000.0;
    state.counters["cars_per_lane_km"] = cars / (laneMetres / 1000.0);
    state.counters["full_logic_cars"] = FullLogicCars(*traffic);
    state.counters["raycasts_per_step"] =
        static_cast<double>(raycasts) / std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["ns_per_car"] = benchmark::Counter(
        cars * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_TrafficFullLogic)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
