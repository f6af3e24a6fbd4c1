#pragma once

#include <string>
#include <string_view>

#include "engine/physics/layers.h"

namespace hv {

// Layer names as the renderer's side calls them. There is one table of names for physics and rendering
// (LayerNames); this forwards to it, so naming a layer through either names it for both. Cameras select
// layers with a LayerMask (bit i = layer i).
struct Layers {
    static constexpr int kCount = kLayerCount;
    static void SetName(int layer, std::string name) { LayerNames::Set(layer, std::move(name)); }
    static int NameToLayer(std::string_view name) { return LayerNames::Find(name); }
    static std::string LayerToName(int layer) { return std::string(LayerNames::Name(layer)); }
};

}  // namespace hv
