/*
 * Pins down the maths of a lane curve in its straight, quadratic and cubic forms. Shape supplies
 * one sample of each by number of control points, and the tests evaluate position, velocity and
 * direction along it. Directions come from a table of six rotations that ComputeDirections must
 * fill before GetDirection is of use.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "roads/lane_curve.h"

namespace hv {
namespace {

const glm::vec3 kStart(0, 0, 0), kEnd(100, 0, 0);

LaneCurve Shape(int controls) {
    switch (controls) {
        case 0:
            return LaneCurve::Straight(kStart, kEnd);
        case 1:
            return LaneCurve::Quadratic(kStart, {50, 0, 80}, kEnd);
        default:
            return LaneCurve::Cubic(kStart, {20, 0, 90}, {80, 0, -90}, kEnd);
    }
}

// Compared without tolerance, so t 0 and t 1 must give the end points bit for bit, with no
// rounding from the blend.
TEST(LaneCurve, EndsAreTheMarkersExactlyWhateverTheShape) {
    for (int controls : {0, 1, 2}) {
        SCOPED_TRACE(controls);
        const LaneCurve c = Shape(controls);
        EXPECT_EQ(c.GetPosition(0.0f), kStart);
        EXPECT_EQ(c.GetPosition(1.0f), kEnd);
        EXPECT_EQ(c.GetPosition(1.0f, false), kEnd);
    }
}

TEST(LaneCurve, ClampsOnTheCurveButNotOnTheStraightForm) {
    // The control lies at z 80 and has weight 0.5 at t 0.5, while both ends lie at z 0, so the
    // curve passes through z 40 there.
    const LaneCurve bent = Shape(1);
    EXPECT_EQ(bent.GetPosition(1.5f), kEnd);
    EXPECT_EQ(bent.GetPosition(-0.5f), kStart);
    // The straight form extrapolates: traffic uses it to look past a lane end.
    EXPECT_EQ(bent.GetPosition(1.5f, false), glm::vec3(150, 0, 0));
    EXPECT_EQ(Shape(0).GetPosition(-0.5f), glm::vec3(-50, 0, 0));
    // Mid-curve the bend leaves the chord; the straight form does not.
    EXPECT_NEAR(bent.GetPosition(0.5f).z, 40.0f, 1e-4f);
    EXPECT_EQ(bent.GetPosition(0.5f, false), glm::vec3(50, 0, 0));
}

TEST(LaneCurve, VelocityFollowsTheShape) {
    EXPECT_EQ(Shape(0).GetVelocity(0.3f), kEnd - kStart);
    const LaneCurve q = Shape(1);
    // A quadratic leaves its start at twice the step to the control: 2 * (50, 0, 80) = (100, 0,
    // 160).
    EXPECT_NEAR(glm::distance(q.GetVelocity(0.0f), glm::vec3(100, 0, 160)), 0.0f, 1e-3f);
    EXPECT_NEAR(q.GetVelocity(0.5f).z, 0.0f, 1e-3f);  // apex of the bend
    const LaneCurve c = Shape(2);
    // A cubic arrives at three times the step from its last control to the end: 3 * (20, 0, 90) =
    // (60, 0, 270).
    EXPECT_NEAR(glm::distance(c.GetVelocity(1.0f), glm::vec3(60, 0, 270)), 0.0f, 1e-3f);
}

TEST(LaneCurve, DirectionLookupRoundsHalvesToEven) {
    struct Case {
        float t;
        int index;
    };
    // The index is t * 5 rounded, then held to 0..5. Ties go to the even neighbour: 0.1 gives 0.5
    // and so 0, 0.3 gives 1.5 and so 2, 0.5 gives 2.5 and so 2, 0.9 gives 4.5 and so 4.
    const Case cases[] = {{0.0f, 0}, {0.09f, 0}, {0.1f, 0}, {0.11f, 1}, {0.3f, 2}, {0.5f, 2},
                          {0.7f, 4}, {0.75f, 4}, {0.9f, 4}, {1.0f, 5},  {1.7f, 5}, {-0.2f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(LaneCurve::DirectionIndex(c.t), c.index);
    }
    LaneCurve curve = Shape(2);
    curve.ComputeDirections();
    // Addresses are compared to show that the lookup returns the table entry itself, not a copy or
    // a fresh rotation.
    EXPECT_EQ(&curve.GetDirection(0.5f), &curve.cachedDir[2]);
    EXPECT_EQ(&curve.GetDirection(3.0f), &curve.cachedDir[5]);
}

TEST(LaneCurve, ComputedDirectionsFaceAlongTheLaneAndStayUpright) {
    LaneCurve curve = LaneCurve::Cubic({0, 0, 0}, {0, 0, 50}, {50, 5, 100}, {100, 10, 100});
    curve.ComputeDirections();
    for (int k = 0; k < LaneCurve::kDirectionCount; ++k) {
        SCOPED_TRACE(k);
        const glm::quat q = curve.cachedDir[static_cast<std::size_t>(k)];
        const glm::vec3 tangent = glm::normalize(curve.GetVelocity(k / 5.0f));
        EXPECT_NEAR(glm::dot(q * glm::vec3(0, 0, 1), tangent), 1.0f, 1e-4f);
        EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-4f);  // no roll
        // A level right axis alone would also pass for an upside-down rotation; the up axis rules
        // that out.
        EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.9f);
    }
    // Facing +Z needs no rotation; facing +X is a right turn of 90 degrees.
    LaneCurve north = LaneCurve::Straight({0, 0, 0}, {0, 0, 10});
    north.ComputeDirections();
    // q and -q are the same rotation, so the identity may have w of 1 or -1.
    EXPECT_NEAR(std::abs(north.cachedDir[0].w), 1.0f, 1e-5f);
    LaneCurve east = LaneCurve::Straight({0, 0, 0}, {10, 0, 0});
    east.ComputeDirections();
    EXPECT_NEAR(glm::distance(east.cachedDir[3] * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace hv
