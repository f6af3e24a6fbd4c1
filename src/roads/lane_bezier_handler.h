#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "roads/lane_curve.h"

namespace hv {

class Transform;

// Sits on a lane's start marker. The markers (start, 0-2 controls, end) are scene objects the world
// builder or a level editor places; the curve keeps a copy of their positions so traffic never has to
// walk the scene while driving.
class LaneBezierHandler : public Component {
public:
    Transform* endPoint = nullptr;
    bool isStartPoint = true;
    std::vector<Transform*> bezierPoints;  // 0, 1 or 2 control markers
    std::vector<Transform*> jointLanes;    // start markers of the lanes that follow (authoring only)
    bool isIntersection = false;
    bool waitForClearIntersection = false;
    bool dontWaitForThisLane = false;

    void Awake() override { UpdateCachedPoints(); }

    // Copies marker positions into the curve; only start markers with an end marker cache anything.
    // Moving a marker forgets the measured length.
    void UpdateCachedPoints();
    const LaneCurve& curve() const { return curve_; }
    LaneCurve& curve() { return curve_; }

    const glm::vec3& GetPoint(int i) const { return curve_.points[static_cast<std::size_t>(i)]; }
    // 0 start, 1 and 2 controls, 3 end; other indices move nothing.
    void SetPoint(int i, const glm::vec3& newPosition);

    glm::vec3 GetPosition(float t, bool useBezierCurve = true) const {
        return curve_.GetPosition(t, useBezierCurve);
    }
    float GetLength(int accuracy = LaneCurve::kTrafficAccuracy) { return curve_.GetLength(accuracy); }
    float CachedLength() const { return curve_.cachedLength; }
    glm::vec3 GetVelocity(float t) const { return curve_.GetVelocity(t); }
    const glm::quat& GetDirection(float t) const { return curve_.GetDirection(t); }

    // Editing aids for laying lanes out by hand.
    void SwapStartAndEndPositions();
    // castDown(origin, maxDistance) answers the hit point on the road surface below origin, if any.
    using RoadRaycast = std::function<std::optional<glm::vec3>(const glm::vec3& origin, float maxDistance)>;
    void SnapPointsToRoadSurface(const RoadRaycast& castDown);
    // Adds a control marker, named "Bezier <index>", on the current curve; at most two.
    Transform* AddBezierPoint();
    void RemoveBezierPoint(int pointId);

private:
    LaneCurve curve_;
};

}  // namespace hv
