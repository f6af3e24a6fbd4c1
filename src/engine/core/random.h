#pragma once

#include <cstdint>
#include <random>

#include "engine/core/static_instance.h"

namespace hv {

// The game's one seeded source of randomness, so seeded headless runs repeat exactly. Distributions are
// written out here rather than taken from <random>, whose results differ between standard libraries.
class Random : public StaticInstance<Random> {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed) {
        seed_ = seed;
        engine_.seed(seed);
    }
    std::uint64_t SeedValue() const { return seed_; }

    // [0, 1)
    float Value() { return static_cast<float>((engine_() >> 40) * (1.0 / 16777216.0)); }
    // [min, max) for floats, like a game engine's Range.
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // [min, max) for integers; returns min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(engine_() % span));
    }
    std::uint64_t Next() { return engine_(); }

private:
    std::uint64_t seed_ = 1;
    std::mt19937_64 engine_;
};

}  // namespace hv
