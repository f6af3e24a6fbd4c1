/*
 * Evaluates quadratic and cubic curves, their derivatives and their approximate lengths. Both
 * GetLength versions hand their matching GetPoint to one shared sampler, so the two curve kinds
 * are measured the same way.
 */
#include "roads/bezier.h"

#include <algorithm>

#include "engine/core/log.h"

namespace hv::Bezier {
namespace {

// Adds up straight pieces between points at even steps of t. The pieces cut across bends, so a
// coarse accuracy measures a curved road too short; a higher one comes closer at the cost of more
// evaluations.
template <class PointAt>
float PolylineLength(int accuracy, PointAt&& pointAt) {
    if (accuracy <= 1) {
        log::Error("GetLength accuracy must be higher than 1!");
        return 0.0f;
    }
    // i runs up to accuracy itself so the last piece (t from (n-1)/n to 1) is measured too.
    float length = 0.0f;
    glm::vec3 previous = pointAt(0.0f);
    for (int i = 1; i <= accuracy; ++i) {
        // Both casts matter: integer division would give 0 for every i below accuracy.
        const glm::vec3 next = pointAt(static_cast<float>(i) / static_cast<float>(accuracy));
        length += glm::distance(previous, next);
        previous = next;
    }
    return length;
}

}  // namespace

glm::vec3 GetPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    // The weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so p1 pulls the curve
    // without lying on it in general.
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

glm::vec3 GetFirstDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t) {
    // Past the end the same line simply continues: t = 1.1 gives -0.2 * (p1 - p0) + 2.2 * (p2 -
    // p1).
    return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

glm::vec3 GetPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                   float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 GetFirstDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                             const glm::vec3& p3, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    // Not a unit vector: at t = 0 it is 3 * (p1 - p0), which is zero when p1 coincides with p0.
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

float GetLength(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, int accuracy) {
    return PolylineLength(accuracy, [&](float t) { return GetPoint(p0, p1, p2, t); });
}

float GetLength(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                int accuracy) {
    return PolylineLength(accuracy, [&](float t) { return GetPoint(p0, p1, p2, p3, t); });
}

}  // namespace hv::Bezier
