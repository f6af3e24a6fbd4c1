#include "driving/yard/yard_scene.h"

#include <memory>

#include "core/content/content_defs.h"
#include "driving/trailer_roster_link.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/yard/showroom_models.h"
#include "driving/yard/trailer_spawner_behaviour.h"
#include "driving/yard/trailers_manager.h"
#include "driving/yard/yard_depot_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hv::driving {

TrailerSceneManagers AddTrailersAndYard(World& world, const content::LoadedContent& content,
                                        const std::vector<YardMapInput>& maps, bool meshes) {
    // Only what trailers are built from; the maps stay with the world builder.
    auto catalogue = std::make_shared<content::LoadedContent>();
    catalogue->trucks = content.trucks;
    catalogue->cargoItems = content.cargoItems;
    catalogue->trailers = content.trailers;
    catalogue->missions = content.missions;
    catalogue->defaultDeliveryMission = content.defaultDeliveryMission;

    GameObject& root = world.CreateObject("Trailer Managers");
    TrailerSceneManagers made;
    made.trailers = &root.AddComponent<TrailersManager>();
    made.trailers->Catalogue = catalogue;
    made.trailers->BuildMeshes = meshes;
    made.coupling = &root.AddComponent<TrailerCouplingManager>();
    made.coupling->TruckDefs = content.trucks;
    root.AddComponent<TrailerRosterLink>();
    made.yard = &root.AddComponent<YardDepotManager>();

    for (const YardMapInput& map : maps) {
        const content::MapDef* def = map.mapId >= 0 && map.mapId < static_cast<int>(content.maps.size())
                                         ? &content.maps[map.mapId]
                                         : nullptr;
        if (map.mapId >= static_cast<int>(made.yard->Yards.size())) made.yard->Yards.resize(map.mapId + 1);
        YardSite& site = made.yard->Yards[static_cast<std::size_t>(map.mapId)];
        site.YardCenterPoint = map.yardCenter;
        site.GatePoint = map.gate;
        site.HangarCameraTransform = map.hangarCamera;
        if (map.podium != nullptr)
            site.TruckModels = BuildShowroomModels(world, *map.podium, content.trucks, meshes);
        if (def != nullptr) {
            site.YardProximityThreshold = def->yard.proximityThreshold;
            site.MarkerColor = def->yard.markerColour;
            made.trailers->HighlightOffset = def->yard.highlightOffset;
        }
        for (std::size_t i = 0; i < map.trailerSpots.size(); ++i) {
            Transform* at = map.trailerSpots[i];
            if (at == nullptr) continue;
            auto& spot = at->gameObject().AddComponent<TrailerSpawnerBehaviour>();
            spot.MapId = map.mapId;
            if (def != nullptr && i < def->yard.trailerSpots.size())
                spot.DefaultTrailer = def->yard.trailerSpots[i].trailer;
            // A spot on a map that is not shown yet wakes later; register it now so the yard fills it.
            if (!at->gameObject().activeInHierarchy()) made.trailers->TrailerSpawners.push_back(&spot);
        }
    }
    made.yard->ResetYard();
    log::Info("yard: {} trailers waiting on {} maps", made.trailers->Trailers.size(), maps.size());
    return made;
}

}  // namespace hv::driving
