#pragma once

#include "core/content/content_defs.h"

namespace hv {
class World;
}

namespace hv::driving {

class CurrencyManager;
class FuelManager;
class VehicleManager;

struct DrivingSceneOptions {
    bool meshes = true;  // truck models and materials; off for --no-render and tools
};

struct DrivingManagers {
    VehicleManager* vehicleManager = nullptr;
    CurrencyManager* currencyManager = nullptr;
    FuelManager* fuelManager = nullptr;
};

// Creates the cash and fuel managers, one hidden truck per definition in content.trucks, and the
// vehicle manager that owns them. Call after the core managers and the preference store exist, and
// after the physics layers are named (the world builder names them).
DrivingManagers AddDrivingManagers(World& world, const content::LoadedContent& content,
                                   const DrivingSceneOptions& options = {});

// Enters map `mapId` at once with the player's saved truck, the way the play button does. Returns false
// (and logs) when the game manager is missing or the map does not exist.
bool EnterMapWithSavedTruck(int mapId);

}  // namespace hv::driving
