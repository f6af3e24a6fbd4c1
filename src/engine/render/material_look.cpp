/*
 * Groups materials that differ only in colour, name or shadow flags under the first one seen.
 * Representative tries the pointer cache, then the materials with the same hash. Both maps hold
 * raw pointers, so materials must stay alive until Clear.
 */
#include "engine/render/material_look.h"

#include <functional>

namespace hv {

bool SameLookExceptColour(const Material& a, const Material& b) {
    return a.texture == b.texture && a.uvScale == b.uvScale && a.emissive == b.emissive &&
           a.specular == b.specular && a.shininess == b.shininess && a.unlit == b.unlit && a.fog == b.fog &&
           a.doubleSided == b.doubleSided && a.depthWrite == b.depthWrite && a.blend == b.blend &&
           a.renderQueue == b.renderQueue;
}

// Mixes in only fields that SameLookExceptColour compares; any other field would give equal looks
// different hashes and split their class.
std::size_t LookHash(const Material& m) {
    std::size_t h = std::hash<std::uint32_t>{}(m.texture);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    const std::hash<float> f;
    mix(f(m.uvScale.x));
    mix(f(m.uvScale.y));
    mix(f(m.emissive.x));
    mix(f(m.emissive.y));
    mix(f(m.emissive.z));
    mix(f(m.specular));
    mix(f(m.shininess));
    mix(static_cast<std::size_t>(m.blend));
    mix(static_cast<std::size_t>(m.renderQueue));
    // One bit per flag: fog and depthWrite alone give 2 + 8 = 10.
    mix((m.unlit ? 1u : 0u) | (m.fog ? 2u : 0u) | (m.doubleSided ? 4u : 0u) | (m.depthWrite ? 8u : 0u));
    return h;
}

const Material* MaterialLooks::Representative(const Material* material) {
    // A material edited after its first lookup keeps its class until Clear.
    if (auto it = known_.find(material); it != known_.end()) return it->second;
    const std::size_t hash = LookHash(*material);
    const Material* chosen = material;
    // Different looks can share a hash, so compare the fields too.
    for (auto [it, end] = byHash_.equal_range(hash); it != end; ++it)
        if (SameLookExceptColour(*it->second, *material)) {
            chosen = it->second;
            break;
        }
    if (chosen == material) byHash_.emplace(hash, material);
    known_.emplace(material, chosen);
    return chosen;
}

void MaterialLooks::Clear() {
    known_.clear();
    byHash_.clear();
}

}  // namespace hv
