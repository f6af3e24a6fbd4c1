#pragma once

#include <vector>

#include "core/content/content_defs.h"
#include "roads/lane_records.h"

namespace hv {

class TrafficLaneManager;
class World;

// Adds the traffic manager to the scene with the maps' lane networks, the car models and paints, the
// physics layers it uses and a hit-sound source. `builtMaps` are the lane records the world builder made
// with each map (by map id); without them lane markers are made here from the content. The game
// manager then picks the map and pre-fills traffic through its seam.
TrafficLaneManager& AddTrafficManager(World& world, const content::LoadedContent& content,
                                      std::vector<MapTrafficData> builtMaps = {});

}  // namespace hv
