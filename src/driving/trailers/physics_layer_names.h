#pragma once

#include <string_view>

#include "core/content/layer_names.h"

namespace hv::driving {

// Layer numbers by name, with the shipped numbering as the fallback when the project has not named
// them (tests, tools).
int LayerNumber(std::string_view name);

inline int TruckLayer() {
    return LayerNumber(content::kTruckLayerName);
}
inline int CargoItemsLayer() {
    return LayerNumber("CargoItems");
}
inline int DefaultLayer() {
    return LayerNumber("Default");
}
// Where a trailer that broke off goes: a loose simulated vehicle that traffic and the truck treat as an
// obstacle. (Plain "AIVehicles" does not collide with the road, so a loose trailer would sink through.)
inline int BrokenTrailerLayer() {
    return LayerNumber("DynamicAIVehicles");
}

}  // namespace hv::driving
