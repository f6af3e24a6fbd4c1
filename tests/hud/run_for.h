#pragma once

#include "engine/core/world.h"

namespace hv::test {

// Runs frames of `seconds` real time each until `total` seconds have passed.
inline void RunFor(World& world, float total, float frame = 0.1f) {
    for (float t = 0.0f; t < total - 1e-4f; t += frame) world.Frame(frame);
}

}  // namespace hv::test
