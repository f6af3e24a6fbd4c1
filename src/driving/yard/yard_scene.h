#pragma once

#include <vector>

namespace hv {
class Transform;
class World;
}  // namespace hv
namespace hv::content {
struct LoadedContent;
}

namespace hv::driving {

class TrailerCouplingManager;
class TrailersManager;
class YardDepotManager;

// One map's yard as the world builder made it.
struct YardMapInput {
    int mapId = 0;
    Transform* yardCenter = nullptr;
    Transform* hangarCamera = nullptr;
    std::vector<Transform*> trailerSpots;  // in the order of the map's trailer spots
    Transform* podium = nullptr;           // where the showroom stands the selected truck
    Transform* gate = nullptr;             // outside the way in, facing out (optional)
};

struct TrailerSceneManagers {
    TrailersManager* trailers = nullptr;
    YardDepotManager* yard = nullptr;
    TrailerCouplingManager* coupling = nullptr;
};

// Adds the trailer, coupling and yard managers and a spawn spot on every trailer spot of every map,
// then fills every spot with a loaded trailer. Call once after the maps are built.
TrailerSceneManagers AddTrailersAndYard(World& world, const content::LoadedContent& content,
                                        const std::vector<YardMapInput>& maps, bool meshes = true);

}  // namespace hv::driving
