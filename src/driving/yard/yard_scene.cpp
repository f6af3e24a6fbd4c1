/*
 * Assembles the trailer and yard side of a world on one root object, then fills it from the map
 * inputs. Each input becomes a YardSite at the index of its map id, and each of its spot
 * transforms gains a spawner component. The catalogue is handed over and the spots are set up
 * before ResetYard runs, since that call makes the trailers. The returned pointers refer to
 * components owned by their game object.
 */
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
    // These are copies, so later edits to content do not reach the trailers.
    catalogue->trucks = content.trucks;
    catalogue->cargoItems = content.cargoItems;
    catalogue->trailers = content.trailers;
    catalogue->missions = content.missions;
    catalogue->defaultDeliveryMission = content.defaultDeliveryMission;

    GameObject& root = world.CreateObject("Trailer Managers");
    TrailerSceneManagers made;
    made.trailers = &root.AddComponent<TrailersManager>();
    made.trailers->catalogue = catalogue;
    made.trailers->buildMeshes = meshes;
    made.coupling = &root.AddComponent<TrailerCouplingManager>();
    made.coupling->truckDefs = content.trucks;
    root.AddComponent<TrailerRosterLink>();
    made.yard = &root.AddComponent<YardDepotManager>();

    for (const YardMapInput& map : maps) {
        // Without a definition for this id, the site keeps the YardSite defaults, such as the 90 m
        // threshold.
        const content::MapDef* def = map.mapId >= 0 && map.mapId < static_cast<int>(content.maps.size())
                                         ? &content.maps[map.mapId]
                                         : nullptr;
        // Ids may arrive in any order or with gaps: ids 0 and 2 give three entries, with entry 1
        // left at its defaults. Resizing can move the entries, so site is taken after it.
        if (map.mapId >= static_cast<int>(made.yard->yards.size())) made.yard->yards.resize(map.mapId + 1);
        YardSite& site = made.yard->yards[static_cast<std::size_t>(map.mapId)];
        site.yardCenterPoint = map.yardCenter;
        site.gatePoint = map.gate;
        site.hangarCameraTransform = map.hangarCamera;
        // With no podium the list stays empty, and ShowModel falls back to the models shared by
        // the yards.
        if (map.podium != nullptr)
            site.truckModels = BuildShowroomModels(world, *map.podium, content.trucks, meshes);
        if (def != nullptr) {
            site.yardProximityThreshold = def->yard.proximityThreshold;
            site.markerColor = def->yard.markerColour;
            made.trailers->highlightOffset = def->yard.highlightOffset;
        }
        for (std::size_t i = 0; i < map.trailerSpots.size(); ++i) {
            Transform* at = map.trailerSpots[i];
            // Skipping a null spot does not shift i, so the later spots still match their own
            // definitions.
            if (at == nullptr) continue;
            auto& spot = at->gameObject().AddComponent<TrailerSpawnerBehaviour>();
            spot.mapId = map.mapId;
            if (def != nullptr && i < def->yard.trailerSpots.size())
                spot.defaultTrailer = def->yard.trailerSpots[i].trailer;
            // A spot on a map that is not shown yet wakes later; register it now so the yard fills it.
            if (!at->gameObject().activeInHierarchy()) made.trailers->trailerSpawners.push_back(&spot);
        }
    }
    // Must follow the loop: a spot registered after this call would miss the refill.
    made.yard->ResetYard();
    log::Info("yard: {} trailers waiting on {} maps", made.trailers->trailers.size(), maps.size());
    return made;
}

}  // namespace hv::driving
