#pragma once

#include <memory>
#include <vector>

#include "core/content/content_defs.h"
#include "driving/vehicle_data.h"

namespace hv {
class World;
}

namespace hv::driving {

struct TruckBuildOptions {
    bool meshes = true;           // off for headless tools that need no renderer
    float wrapMapSize = 4496.0f;  // m, edge of the map that wraps around
    std::vector<int> damageLayers{8, 9, 15};
    int layer = -1;  // the player's physics layer; -1 looks up the truck layer by its stored name
};

// Builds one roster truck from its definition: a hidden root with its body, colliders, wheels, engine,
// damage, audio, tyre effects, the handler and its companions, camera anchors, head and tail lights
// and, for trucks with a siren, a blinking light bar.
std::unique_ptr<VehicleData> BuildTruck(World& world, const content::TruckDef& def, int index,
                                        const TruckBuildOptions& options = {});

}  // namespace hv::driving
