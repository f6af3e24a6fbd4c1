#pragma once

#include <glm/glm.hpp>

namespace hv::Bezier {

// Quadratic curve through p0 and p2 pulled towards p1; t is clamped to 0..1.
glm::vec3 GetPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t);
// Not clamped: traffic may ask slightly past the ends while handing a car to the next lane.
glm::vec3 GetFirstDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t);

// Cubic curve from p0 to p3 with controls p1 and p2; t is clamped to 0..1.
glm::vec3 GetPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                   float t);
glm::vec3 GetFirstDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                             const glm::vec3& p3, float t);

// Polyline length through accuracy + 1 samples, both end points included. An accuracy of 1 or less
// logs an error and gives 0.
float GetLength(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, int accuracy);
float GetLength(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                int accuracy);

}  // namespace hv::Bezier
