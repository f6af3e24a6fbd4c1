/*
 * Checks three small numeric helpers: number text with thousands separators, the signed turn
 * between two angles, and tiling noise. The first two run through tables of inputs and expected
 * results; the noise is swept over a grid and compared with itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/math_util.h"
#include "engine/core/number_text.h"
#include "engine/core/value_noise.h"

namespace hv {
namespace {

TEST(FormatThousands, GroupsRoundsAndNeverPrintsGarbage) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {999.4, "999"},
        {999.5, "1,000"},  // halves away from zero
        {1234567.6, "1,234,568"},
        {-1234.5, "-1,235"},
        {-0.4, "0"},                            // no "-0"
        {1e20, "100,000,000,000,000,000,000"},  // beyond 64-bit integers
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
}

TEST(DeltaAngle, TakesTheShortWayRound) {
    struct Case {
        float from, to, delta;
    };
    // The difference is wrapped by whole turns: 350 to 10 is -340, plus 360 gives 20. An exact
    // half turn stays +180, while 190 becomes -170.
    const Case cases[] = {
        {350.0f, 10.0f, 20.0f},  {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, 190.0f, -170.0f}, {-720.0f, 30.0f, 30.0f}, {45.0f, 45.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
}

TEST(ValueNoise, StaysInRangeAndTilesOverItsPeriod) {
    for (float x = -3.0f; x < 9.0f; x += 0.37f)
        for (float y = -3.0f; y < 9.0f; y += 0.41f) {
            const float v = ValueNoise(x, y, 4, 7);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            // The period is 4, so moving x by one period and y back by two must give the same
            // value, negative coordinates included.
            EXPECT_NEAR(v, ValueNoise(x + 4.0f, y - 8.0f, 4, 7), 1e-4f) << x << "," << y;
        }
    EXPECT_NE(ValueNoise(1.5f, 2.5f, 4, 7), ValueNoise(1.5f, 2.5f, 4, 8)) << "the seed changes the pattern";
}

}  // namespace
}  // namespace hv
