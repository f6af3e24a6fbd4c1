/*
 * Builds a complete driving scene in memory for the tests in this folder. The constructor turns a
 * list of truck definitions and one map into loaded content and hands it to AddDrivingManagers,
 * which returns the managers that the accessors expose. Tests then change state through those
 * accessors and step time with Run.
 */
#pragma once

#include <memory>
#include <string>

#include "core/content/content_defs.h"
#include "core/game/game_manager.h"
#include "driving/currency_manager.h"
#include "driving/driving_scene.h"
#include "driving/fuel_manager.h"
#include "driving/vehicle_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_device_info.h"
#include "engine/prefs/memory_preference_store.h"
#include "support/fakes/fake_screen_manager.h"

namespace hv::driving::test {

// The mileage argument is the distance needed to use the truck, not its range. The tank is fixed
// at 5 miles, which the fuel tests count on.
inline content::TruckDef Truck(const std::string& name, int price, float miles,
                               std::vector<std::string> sirens = {}) {
    content::TruckDef def;
    def.name = name;
    def.priceToUnlock = price;
    def.mileageNeededToUse = miles;
    def.sirens = std::move(sirens);
    def.fuelTankMiles = 5.0f;
    def.maxDriveForce = 12000.0f;
    def.topSpeed = 25.0f;
    def.mass = 7000.0f;
    return def;
}

// A world with physics, a preference store, input, the game manager and the driving managers.
// Members are destroyed in reverse: the world clears before the physics goes.
struct DrivingScene {
    // Each service is declared before the scope that points to it, so the scope ends while the
    // service still exists.
    MemoryPreferenceStore prefs;
    ScopedInstance<PreferenceStore> prefsScope{&prefs};
    HeadlessDeviceInfo device{1280, 720, true};
    ScopedInstance<DeviceInfo> deviceScope{&device};
    InputState input;
    ScopedInstance<InputState> inputScope{&input};
    hv::test::FakeScreenManager screens;  // in game unless a test says otherwise
    ScopedInstance<core::ScreenManagerSeam> screensScope{&screens};
    World world;
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);
    core::GameManager* game = nullptr;
    DrivingManagers managers;

    // Without arguments the roster has indices 0 to 2, and index 2 is the truck with sirens.
    // Passing false for withGame leaves `game` null.
    explicit DrivingScene(
        std::vector<content::TruckDef> trucks = {Truck("Starter", 0, 0), Truck("Middle", 500, 10),
                                                 Truck("Siren", 1000, 20, {"Stinger", "Wail"})},
        float mapSize = 4496.0f, bool withGame = true) {
        screens.ingame = true;
        screens.bannerPosition = core::BannerPosition::Other;
        if (withGame) game = &world.CreateObject("GameManager").AddComponent<core::GameManager>();
        content::LoadedContent content;
        content.trucks = std::move(trucks);
        content::MapDef map;
        map.size = mapSize;
        content.maps.push_back(map);
        DrivingSceneOptions options;
        options.meshes = false;
        managers = AddDrivingManagers(world, content, options);
    }
    // `physics` is declared after `world` and would go first by default, so the objects are
    // cleared here while the physics world is still there.
    ~DrivingScene() {
        world.Clear();
        physics.reset();
    }
    VehicleManager& vehicles() { return *managers.vehicleManager; }
    FuelManager& fuel() { return *managers.fuelManager; }
    CurrencyManager& cash() { return *managers.currencyManager; }

    GameObject& Ground(float size = 2000.0f) {  // much larger boxes make wheel rays miss
        GameObject& go = world.CreateObject("Ground");
        // The box is 1 m high, so its centre at -0.5 puts the top surface at y = 0.
        go.transform().SetPosition({0.0f, -0.5f, 0.0f});
        go.AddComponent<BoxCollider>().SetSize({size, 1.0f, size});
        return go;
    }
    void Run(int frames) {
        // Fixed steps of a sixtieth: Run(60) is one simulated second.
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }
};

}  // namespace hv::driving::test
