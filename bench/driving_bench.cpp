// One headless frame of map 1 with the player's truck driving on it (no traffic): world built from the
// shipped content, physics, the game and driving managers. Reports the median and the 99th percentile
// frame as counters as well as Google Benchmark's mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/world/world_builder.h"
#include "core/content/content_loader.h"
#include "core/game/game_manager.h"
#include "driving/driving_scene.h"
#include "driving/fuel_manager.h"
#include "driving/vehicle_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_device_info.h"
#include "engine/prefs/memory_preference_store.h"

namespace {

using namespace hv;

// Members are built top to bottom and destroyed in reverse, so the preference, device and input
// objects exist before the world and outlive it. Keep them declared above it.
struct MapOneDrive {
    MemoryPreferenceStore prefs;
    ScopedInstance<PreferenceStore> prefsScope{&prefs};
    HeadlessDeviceInfo device{1280, 720, true};
    ScopedInstance<DeviceInfo> deviceScope{&device};
    InputState input;
    ScopedInstance<InputState> inputScope{&input};
    World world;
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);

    MapOneDrive() {
        content::ContentIssues issues;
        const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
        auto& game = world.CreateObject("GameManager").AddComponent<core::GameManager>();
        WorldBuildOptions options;
        options.meshes = false;
        const BuiltWorld built = BuildWorld(world, content, options);
        // Roots and spawn points go in together, in the order of built.maps, so one index picks
        // the same map in both lists and in the spawn lookup below.
        for (const BuiltMap& map : built.maps) {
            game.config.mapObjects.push_back(map.root);
            game.config.spawnPositions.push_back(map.spawnPoint);
        }
        driving::DrivingSceneOptions drivingOptions;
        drivingOptions.meshes = false;
        const driving::DrivingManagers managers = driving::AddDrivingManagers(world, content, drivingOptions);
        // A tank this large makes the fuel used during the run negligible, however many frames are
        // timed.
        managers.fuelManager->SetTankSize(1.0e6f);
        game.Flow().SetMap(1);
        // Goes straight to the in-map state with the map ids the flow already holds, so SetMap has
        // to come first.
        game.Flow().SetMapStateDirectly(core::GameState::InMap, game.Flow().ActiveMapId(),
                                        game.Flow().EnteredMapId());
        // Index 1 matches SetMap(1) and needs at least two built maps. Otherwise the truck starts
        // at the origin with the identity rotation (w = 1).
        const Transform* spawn = built.maps.size() > 1 ? built.maps[1].spawnPoint : nullptr;
        managers.vehicleManager->SpawnVehicle(nullptr, spawn ? spawn->position() : glm::vec3(0.0f),
                                              spawn ? spawn->rotation() : glm::quat(1, 0, 0, 0));
        // The axes are set once and not touched again here, so the timed frames run under the same
        // input as the 120 settling frames, which cover two simulated seconds.
        input.SetAxis("Vertical", 1.0f);
        input.SetAxis("Horizontal", 0.1f);
        for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60.0);  // settle on the wheels and get rolling
    }
    ~MapOneDrive() {
        // The objects go while the physics world still exists. Left to member destruction alone,
        // physics would be freed first, because it is declared after the world.
        world.Clear();
        physics.reset();
    }
};

void BM_MapOneDrivingFrame(benchmark::State& state) {
    MapOneDrive scene;
    std::vector<double> micros;
    // Room for 65536 samples up front, so that growing the vector does not disturb the loop before
    // then.
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.world.Frame(1.0 / 60.0);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        // Integer arithmetic on the sorted samples: 1000 frames give index 990, and a single frame
        // gives index 0.
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_MapOneDrivingFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
