#pragma once

#include <vector>

#include "core/content/content_defs.h"

namespace hv {
class GameObject;
class World;
}  // namespace hv

namespace hv::driving {

class TruckSelectUpdater;

// Puts the updater on the truck-selection screen, wires it to the screen's named widgets (cash,
// truck_name, truck_stats, truck_state, play, unlock) and builds one tile per roster truck in truck_row.
// Nothing happens without a screen; a missing widget is logged and left out.
TruckSelectUpdater* AttachTruckSelectUpdater(World& world, GameObject* screen,
                                             const std::vector<content::TruckDef>& trucks);

}  // namespace hv::driving
