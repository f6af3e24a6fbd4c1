/*
 * Keeps one process-wide table of layer names and edits the matrix of colliding layer pairs. Name
 * lookups go through Table(), and Mask() builds on Find().
 */
#include "engine/physics/layers.h"

namespace hv {

std::array<std::string, kLayerCount>& LayerNames::Table() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static std::array<std::string, kLayerCount> table = [] {
        std::array<std::string, kLayerCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}

void LayerNames::Set(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Table()[layer] = std::move(name);
}

std::string_view LayerNames::Name(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    // The view points into the table, so renaming the layer or resetting can invalidate it.
    return Table()[layer];
}

int LayerNames::Find(std::string_view name) {
    // Unnamed layers hold empty strings; without this test an empty name would match one of them.
    if (name.empty()) return -1;
    const auto& table = Table();
    for (int i = 0; i < kLayerCount; ++i)
        if (table[i] == name) return i;
    return -1;
}

LayerMask LayerNames::Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // Find() gives -1 for an unknown name, and LayerBit(-1) is 0. "Water" and "UI" give 16 | 32 =
    // 48.
    for (std::string_view n : names) mask |= LayerBit(Find(n));
    return mask;
}

void LayerNames::ResetToDefaults() {
    auto& table = Table();
    for (auto& n : table) n.clear();
    // Keep these in step with the list in Table().
    table[0] = "Default";
    table[1] = "TransparentFX";
    table[2] = "Ignore Raycast";
    table[4] = "Water";
    table[5] = "UI";
}

void CollisionMatrix::SetCollides(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        // Both rows change because Collides(a, b) reads only row a.
        rows_[a] |= LayerBit(b);
        rows_[b] |= LayerBit(a);
    } else {
        rows_[a] &= ~LayerBit(b);
        rows_[b] &= ~LayerBit(a);
    }
}

}  // namespace hv
