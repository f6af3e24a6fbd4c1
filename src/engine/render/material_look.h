#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/render/material.h"

namespace hv {

// Whether two materials draw alike apart from their colour (and name; whether they cast or receive
// shadows is decided per drawn thing). The renderer passes a material's colour with each instance, so
// materials that differ only in colour share draw calls.
bool SameLookExceptColour(const Material& a, const Material& b);
std::size_t LookHash(const Material& m);

// Sorts materials into classes that look alike except for colour; each class is named by the first
// material seen in it. Rebuilt every frame, so materials changed between frames are sorted afresh.
class MaterialLooks {
public:
    const Material* Representative(const Material* material);
    void Clear();

private:
    std::unordered_map<const Material*, const Material*> known_;
    std::unordered_multimap<std::size_t, const Material*> byHash_;
};

}  // namespace hv
