/*
 * Builds the driving part of a scene from loaded content and starts a map with the saved truck.
 * The managers are created first, then each truck definition is built into the vehicle manager's
 * roster while that manager's object is inactive, and activating the object lets it wake with a
 * full roster. EnterMapWithSavedTruck needs a game manager, but does without a vehicle manager.
 */
#include "driving/driving_scene.h"

#include "core/game/game_manager.h"
#include "driving/currency_manager.h"
#include "driving/direct_vehicle_input.h"
#include "driving/fuel_manager.h"
#include "driving/truck_builder.h"
#include "driving/vehicle_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hv::driving {

DrivingManagers AddDrivingManagers(World& world, const content::LoadedContent& content,
                                   const DrivingSceneOptions& options) {
    DrivingManagers made;
    made.fuelManager = &world.CreateObject("FuelManager").AddComponent<FuelManager>();
    made.currencyManager = &world.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();

    TruckBuildOptions build;
    build.meshes = options.meshes;
    // All trucks are built with the first map's size, whichever map is entered later.
    if (!content.maps.empty()) build.wrapMapSize = content.maps.front().size;
    // An empty list in the content leaves the default layers of the build options in place.
    if (!content.physicsLayers.impactDamageLayers.empty())
        build.damageLayers = content.physicsLayers.impactDamageLayers;
    if (content.trucks.empty()) log::Error("Content has no trucks; there is nothing to drive");

    GameObject& managerObject = world.CreateObject("VehicleManager");
    // The roster must be in place when the manager wakes and reads the unlocks.
    managerObject.SetActive(false);
    auto& vehicles = managerObject.AddComponent<VehicleManager>();
    // Roster order follows content order, and each truck is built with its own position in the
    // list as index.
    for (std::size_t i = 0; i < content.trucks.size(); ++i)
        vehicles.roster.push_back(BuildTruck(world, content.trucks[i], static_cast<int>(i), build));
    managerObject.AddComponent<DirectVehicleInput>();
    managerObject.SetActive(true);
    made.vehicleManager = &vehicles;
    return made;
}

bool EnterMapWithSavedTruck(int mapId) {
    core::GameManager* game = core::GameManager::Instance();
    if (game == nullptr) {
        log::Error("Map {} cannot be entered: there is no game manager", mapId);
        return false;
    }
    // Valid ids run from 0 to the map count minus one, so with three maps an id of 3 is refused
    // before any state changes.
    if (mapId < 0 || mapId >= static_cast<int>(game->config.mapObjects.size())) {
        log::Error("Map {} cannot be entered: the game has {} maps", mapId, game->config.mapObjects.size());
        return false;
    }
    // The saved truck is selected before the flow enters the game, so the map starts with it.
    if (VehicleManager* vehicles = VehicleManager::Instance()) vehicles->LoadSavedVehicleSelection();
    game->Flow().SetMap(mapId);
    game->Flow().EnterGame();
    return true;
}

}  // namespace hv::driving
