#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hv {

// A set of physics layers, one bit per layer (0..31). Objects carry their layer on GameObject::layer().
using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (LayerMask{1} << layer) : LayerMask{0};
}
constexpr bool MaskHas(LayerMask mask, int layer) {
    return (mask & LayerBit(layer)) != 0;
}

// Layer names are project configuration shared by physics and rendering; the defaults name the first
// few built-in layers and the game names the rest at start-up.
class LayerNames {
public:
    static void Set(int layer, std::string name);
    static std::string_view Name(int layer);
    // -1 when no layer has that name.
    static int Find(std::string_view name);
    // Unknown names add nothing.
    static LayerMask Mask(std::initializer_list<std::string_view> names);
    static void ResetToDefaults();

private:
    static std::array<std::string, kLayerCount>& Table();
};

// Which layer pairs collide. Symmetric; everything collides with everything by default.
class CollisionMatrix {
public:
    CollisionMatrix() { rows_.fill(kAllLayers); }
    bool Collides(int a, int b) const {
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
        return MaskHas(rows_[a], b);
    }
    void SetCollides(int a, int b, bool collide);
    LayerMask Row(int layer) const { return layer >= 0 && layer < kLayerCount ? rows_[layer] : 0; }
    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<LayerMask, kLayerCount> rows_;
};

}  // namespace hv
