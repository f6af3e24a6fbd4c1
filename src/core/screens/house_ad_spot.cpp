/*
 * Gathers the ad spots below an object by walking its tree depth first, a parent before its
 * children, taking at most one per object.
 */
#include "core/screens/house_ad_spot.h"

#include "engine/core/game_object.h"

namespace hv::core {
namespace {

void Collect(GameObject& o, std::vector<HouseAdSpot*>& out) {
    if (auto* spot = o.GetComponent<HouseAdSpot>()) out.push_back(spot);
    for (Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

std::vector<HouseAdSpot*> FindHouseAdSpots(GameObject& root) {
    std::vector<HouseAdSpot*> spots;
    Collect(root, spots);
    return spots;
}

}  // namespace hv::core
