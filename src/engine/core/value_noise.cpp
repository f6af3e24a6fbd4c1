/*
 * Makes repeatable, tiling noise by hashing grid corners, blending between them and summing four
 * octaves of the result.
 */
#include "engine/core/value_noise.h"

#include <cmath>
#include <cstdint>

namespace hv {

float LatticeValue(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, which the mixing relies on; signed overflow would be
    // undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly, so both 0 and 1 can occur.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, int period, int seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    const auto at = [&](int i, int j) {
        // Adding period handles negative cells: with period 8, -1 becomes 7.
        return LatticeValue(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // Smoothstep between the four corners, so the noise has no creases at cell borders.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(xi, yi), b = at(xi + 1, yi), c = at(xi, yi + 1), d = at(xi + 1, yi + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

float TileOctaveNoise(int x, int y, int size) {
    float v = 0.0f, amp = 0.5f;
    for (int o = 0; o < 4; ++o) {
        const int period = 8 << o;
        v += amp * ValueNoise(x * period / float(size), y * period / float(size), period, o + 1);
        amp *= 0.5f;
    }
    // The weights add up to 0.9375, so the sum stays below 1.
    return v;
}

}  // namespace hv
