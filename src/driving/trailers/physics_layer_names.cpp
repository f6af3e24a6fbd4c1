/*
 * Looks a layer name up in the project's own names first, then in the shipped table; a name found
 * in neither gets 0, the same number as "Default".
 */
#include "driving/trailers/physics_layer_names.h"

#include <utility>

#include "engine/physics/layers.h"

namespace hv::driving {

int LayerNumber(std::string_view name) {
    if (const int found = LayerNames::Find(name); found >= 0) return found;
    static constexpr std::pair<std::string_view, int> kShipped[] = {
        {"Default", 0},     {"AIVehicles", 8},        {"Road", 10}, {content::kTruckLayerName, 11},
        {"CargoItems", 12}, {"DynamicAIVehicles", 17}};
    for (const auto& [known, number] : kShipped)
        if (known == name) return number;
    return 0;
}

}  // namespace hv::driving
