/*
 * Finds definitions by scanning their containers in order, so the first of several equal names
 * wins. The pointers returned lead into those containers and hold only while these are not changed
 * or destroyed.
 */
#include "core/content/content_defs.h"

namespace hv::content {

const CameraPointDef* MapDef::FindCamera(const std::string& name) const {
    for (const auto& c : cameraPoints)
        if (c.name == name) return &c;
    return nullptr;
}

const LightingDef& MapDef::Lighting(const std::string& preset) const {
    static const LightingDef fallback;
    if (auto it = lightingPresets.find(preset); it != lightingPresets.end()) return it->second;
    // A map without its default preset still gets a usable reference, to the static fallback.
    if (auto it = lightingPresets.find(defaultLighting); it != lightingPresets.end()) return it->second;
    return fallback;
}

int PhysicsLayersDef::Find(const std::string& name) const {
    for (const auto& [number, n] : layers)
        if (n == name) return number;
    // Cannot clash with a loaded layer, since the loader accepts only 0 to 31.
    return -1;
}

const TrailerDef* LoadedContent::FindTrailer(const std::string& name) const {
    for (const auto& t : trailers)
        if (t.name == name) return &t;
    return nullptr;
}

const CargoItemDef* LoadedContent::FindCargoItem(const std::string& name) const {
    for (const auto& c : cargoItems)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace hv::content
