/*
 * Evaluates a lane's position, velocity, length and facing, choosing the cubic, quadratic or
 * straight form by controlCount. Length is cached on first use, while the facings are filled in by
 * ComputeDirections and afterwards only looked up by GetDirection. Neither cache notices a change
 * to the points, so whoever edits them must reset the length and recompute the directions.
 */
#include "roads/lane_curve.h"

#include <algorithm>
#include <cmath>

#include "roads/bezier.h"

namespace hv {

LaneCurve LaneCurve::Straight(const glm::vec3& start, const glm::vec3& end) {
    LaneCurve c;
    c.points = {start, glm::vec3(0.0f), glm::vec3(0.0f), end};
    return c;
}

LaneCurve LaneCurve::Quadratic(const glm::vec3& start, const glm::vec3& control, const glm::vec3& end) {
    LaneCurve c;
    c.points = {start, control, glm::vec3(0.0f), end};
    c.controlCount = 1;
    return c;
}

LaneCurve LaneCurve::Cubic(const glm::vec3& start, const glm::vec3& c0, const glm::vec3& c1,
                           const glm::vec3& end) {
    LaneCurve c;
    c.points = {start, c0, c1, end};
    c.controlCount = 2;
    return c;
}

glm::vec3 LaneCurve::GetPosition(float t, bool useBezierCurve) const {
    const auto& [p0, p1, p2, p3] = points;
    // Exact ends return the stored markers, free of rounding from the curve formula.
    if (t == 0.0f) return p0;
    if (t == 1.0f) return p3;
    if (useBezierCurve) {
        if (controlCount >= 2) return Bezier::GetPoint(p0, p1, p2, p3, t);
        if (controlCount == 1) return Bezier::GetPoint(p0, p1, p3, t);
    }
    return p0 + (p3 - p0) * t;
}

float LaneCurve::MeasureLength(int accuracy) const {
    const auto& [p0, p1, p2, p3] = points;
    if (controlCount >= 2) return Bezier::GetLength(p0, p1, p2, p3, accuracy);
    if (controlCount == 1) return Bezier::GetLength(p0, p1, p3, accuracy);
    return glm::distance(p0, p3);
}

float LaneCurve::GetLength(int accuracy) {
    // A lane that measures 0 looks unmeasured and is measured again on each call.
    if (cachedLength > 0.0f) return cachedLength;
    cachedLength = MeasureLength(accuracy);
    return cachedLength;
}

// The derivative by t, not a unit vector: on a straight lane it is the whole span from start to
// end.
glm::vec3 LaneCurve::GetVelocity(float t) const {
    const auto& [p0, p1, p2, p3] = points;
    if (controlCount >= 2) return Bezier::GetFirstDerivative(p0, p1, p2, p3, t);
    if (controlCount == 1) return Bezier::GetFirstDerivative(p0, p1, p3, t);
    return p3 - p0;
}

int LaneCurve::DirectionIndex(float t) {
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(kDirectionCount - 1);
    const float below = std::floor(scaled);
    const float fraction = scaled - below;
    int k = static_cast<int>(below);
    // A tie moves only an odd k up: t = 0.7 scales to 3.5, k = 3 becomes 4, the entry for 0.8.
    if (fraction > 0.5f || (fraction == 0.5f && k % 2 == 1)) ++k;
    return std::min(k, kDirectionCount - 1);
}

const glm::quat& LaneCurve::GetDirection(float t) const {
    return cachedDir[DirectionIndex(t)];
}

glm::quat LaneCurve::DirectionAt(float t) const {
    glm::vec3 forward = GetVelocity(t);
    // A control lying on the start gives zero velocity at t = 0; the chord stands in, and identity
    // if the ends coincide too.
    if (glm::dot(forward, forward) < 1e-12f) forward = points[3] - points[0];
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    forward = glm::normalize(forward);
    // A vertical lane has no horizontal heading; fall back to +Z as up so the basis stays defined.
    const glm::vec3 worldUp = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The order of both cross products keeps the basis right-handed: forward +Z with up +Y gives
    // right +X, then up +Y again.
    const glm::vec3 right = glm::normalize(glm::cross(worldUp, forward));
    const glm::vec3 up = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

void LaneCurve::ComputeDirections() {
    for (int k = 0; k < kDirectionCount; ++k)
        cachedDir[k] = DirectionAt(static_cast<float>(k) / static_cast<float>(kDirectionCount - 1));
}

}  // namespace hv
