#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "roads/bezier.h"
#include "roads/lane_curve.h"

namespace hv {
namespace {

// A fine polyline stands in for the exact arc length.
float ReferenceLength(const LaneCurve& c) {
    return c.MeasureLength(20000);
}

struct LengthCase {
    const char* name;
    LaneCurve curve;
    float expected;  // < 0: compare with the fine reference instead
    float tolerance;
};

TEST(LaneLength, MeasuresWholeCurveIncludingLastPiece) {
    const glm::vec3 a(0, 0, 0), b(100, 0, 0);
    const LengthCase cases[] = {
        {"straight, two markers 100 apart", LaneCurve::Straight(a, b), 100.0f, 1e-4f},
        // Control on the chord: the curve is the straight segment run at constant speed, so ten samples
        // must give the full 100. Leaving out t in 0.9..1 would give 90.
        {"quadratic with control on the chord", LaneCurve::Quadratic(a, {50, 0, 0}, b), 100.0f, 1e-3f},
        {"cubic with controls on the chord", LaneCurve::Cubic(a, {100.0f / 3, 0, 0}, {200.0f / 3, 0, 0}, b),
         100.0f, 1e-3f},
        {"quadratic bend", LaneCurve::Quadratic(a, {50, 0, 60}, b), -1.0f, 0.01f},
        {"cubic S-bend", LaneCurve::Cubic(a, {30, 0, 40}, {70, 0, -40}, b), -1.0f, 0.01f},
        {"climbing cubic", LaneCurve::Cubic(a, {30, 10, 0}, {70, 20, 0}, {100, 30, 0}), -1.0f, 0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaneCurve curve = c.curve;
        const float measured = curve.GetLength(10);
        if (c.expected >= 0.0f) {
            EXPECT_NEAR(measured, c.expected, c.tolerance);
        } else {
            // A polyline is never longer than the curve; ten pieces of a gentle bend come within 1 %.
            const float reference = ReferenceLength(curve);
            EXPECT_LE(measured, reference * 1.0001f);
            EXPECT_NEAR(measured / reference, 1.0f, c.tolerance);
        }
    }
}

TEST(LaneLength, AccuracyOfOneOrLessGivesZero) {
    for (int accuracy : {1, 0, -3}) {
        SCOPED_TRACE(accuracy);
        EXPECT_EQ(Bezier::GetLength({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, accuracy), 0.0f);
        EXPECT_EQ(Bezier::GetLength({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, accuracy), 0.0f);
    }
    EXPECT_NEAR(Bezier::GetLength({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 2), 2.0f, 1e-5f);
}

TEST(LaneLength, IsMeasuredOnceThenCached) {
    LaneCurve curve = LaneCurve::Quadratic({0, 0, 0}, {50, 0, 50}, {100, 0, 0});
    const float first = curve.GetLength(10);
    curve.points[3] = {500, 0, 0};  // a moved marker without a refresh keeps the old length
    EXPECT_EQ(curve.GetLength(10), first);
    curve.cachedLength = 0.0f;
    EXPECT_GT(curve.GetLength(10), first);
}

}  // namespace
}  // namespace hv
