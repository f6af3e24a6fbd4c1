#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hv {

// The shape of one lane, independent of the scene: start, up to two controls and end, plus the
// length and six facing directions that are worked out once and then only looked up.
struct LaneCurve {
    static constexpr int kDirectionCount = 6;  // t = 0, 0.2, ... 1
    static constexpr int kTrafficAccuracy = 10;

    // P0 start, P1 first control, P2 second control, P3 end. Unused controls stay at the origin.
    std::array<glm::vec3, 4> points{};
    int controlCount = 0;       // 0 straight, 1 quadratic, 2 cubic
    float cachedLength = 0.0f;  // 0 = not measured yet
    std::array<glm::quat, kDirectionCount> cachedDir{};

    static LaneCurve Straight(const glm::vec3& start, const glm::vec3& end);
    static LaneCurve Quadratic(const glm::vec3& start, const glm::vec3& control, const glm::vec3& end);
    static LaneCurve Cubic(const glm::vec3& start, const glm::vec3& c0, const glm::vec3& c1,
                           const glm::vec3& end);

    // t exactly 0 or 1 gives the markers themselves; the straight form is not clamped.
    glm::vec3 GetPosition(float t, bool useBezierCurve = true) const;
    // Measured once, then cached; accuracy only matters for the first call.
    float GetLength(int accuracy = kTrafficAccuracy);
    float MeasureLength(int accuracy = kTrafficAccuracy) const;
    glm::vec3 GetVelocity(float t) const;
    // The cached rotation nearest t (clamped), ties to the even entry: t = 0.5 picks t = 0.4.
    const glm::quat& GetDirection(float t) const;
    static int DirectionIndex(float t);

    // Forward (+Z) along the curve, up as close to world up as the slope allows.
    void ComputeDirections();
    glm::quat DirectionAt(float t) const;
};

}  // namespace hv
