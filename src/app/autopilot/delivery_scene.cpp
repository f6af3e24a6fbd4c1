/*
 * Adds the minimap and the missions manager to a world that is already built, and hands back
 * pointers to what it made. The minimap gets every map's lanes and two extra markers; the missions
 * manager gets the destinations of all maps joined together.
 */
#include "app/autopilot/delivery_scene.h"

#include "driving/missions/missions_manager.h"
#include "driving/missions/missions_scene.h"
#include "driving/yard/minimap_trailer_marker.h"
#include "driving/yard/minimap_yard_marker.h"
#include "engine/core/game_object.h"
#include "hud/minimap/minimap_manager.h"
#include "hud/minimap/minimap_scene.h"

namespace hv::app {

DeliveryManagers AddDeliveryManagers(World& world, const content::LoadedContent& content,
                                     const BuiltWorld& built, Transform* ingameParent) {
    DeliveryManagers out;
    hud::MinimapOptions minimap;
    minimap.ingameParent = ingameParent;
    // One entry per built map, in the same order, so an entry's index is the map's place in
    // built.maps.
    for (const BuiltMap& map : built.maps) minimap.lanesPerMap.push_back(map.traffic);
    out.minimap = hud::AddMinimap(world, minimap).manager;
    // The yard and free-trailer marks read the driving layer, which the minimap lies below; they sit on
    // the minimap's object, added straight after its manager.
    if (out.minimap != nullptr) {
        out.minimap->gameObject().AddComponent<driving::MinimapYardMarker>();
        out.minimap->gameObject().AddComponent<driving::MinimapTrailerMarker>();
    }

    driving::MissionsSceneOptions missions;
    missions.ingameParent = ingameParent;
    for (const BuiltMap& map : built.maps)
        missions.destinations.insert(missions.destinations.end(), map.destinations.begin(),
                                     map.destinations.end());
    // With no maps in the content, the threshold and colour keep the defaults of the options
    // struct.
    if (!content.maps.empty()) {
        missions.proximityThreshold = content.maps.front().yard.proximityThreshold;
        missions.targetMarkerColour = content.maps.front().yard.markerColour;
    }
    const driving::MissionsObjects made = driving::AddMissionsManager(world, content, missions);
    out.missions = made.manager;
    out.timer = made.timer;
    return out;
}

}  // namespace hv::app
