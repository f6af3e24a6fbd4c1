/*
 * Copies the positions of a lane's scene markers into the plain curve that traffic reads, and
 * offers the edits that move, add or remove those markers. Each edit changes the scene objects
 * first and then calls UpdateCachedPoints, because the curve does not follow a marker by itself.
 * Code that moves a marker in another way has to call it too.
 */
#include "roads/lane_bezier_handler.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace hv {

void LaneBezierHandler::UpdateCachedPoints() {
    if (!isStartPoint || endPoint == nullptr) return;
    const auto controlAt = [this](std::size_t i) {
        return i < bezierPoints.size() && bezierPoints[i] != nullptr ? bezierPoints[i]->position()
                                                                     : glm::vec3(0.0f);
    };
    int controls = 0;
    for (Transform* p : bezierPoints)
        if (p != nullptr) ++controls;
    // The directions ride along unchanged: a moved marker leaves the old rotations in place until
    // ComputeDirections runs on the curve.
    const auto directions = curve_.cachedDir;
    curve_.points = {transform().position(), controlAt(0), controlAt(1), endPoint->position()};
    curve_.controlCount = controls > 2 ? 2 : controls;
    // Zero means unmeasured, so the next GetLength call measures the new shape.
    curve_.cachedLength = 0.0f;
    curve_.cachedDir = directions;
}

void LaneBezierHandler::SetPoint(int i, const glm::vec3& newPosition) {
    switch (i) {
        case 0:
            transform().SetPosition(newPosition);
            break;
        case 1:
        // Curve index 1 or 2 maps to list slot 0 or 1; an empty slot moves nothing.
        case 2:
            if (static_cast<std::size_t>(i - 1) < bezierPoints.size() && bezierPoints[i - 1] != nullptr)
                bezierPoints[i - 1]->SetPosition(newPosition);
            break;
        case 3:
            if (endPoint != nullptr) endPoint->SetPosition(newPosition);
            break;
        default:
            return;
    }
    UpdateCachedPoints();
}

void LaneBezierHandler::SwapStartAndEndPositions() {
    if (endPoint == nullptr) return;
    const glm::vec3 start = transform().position();
    transform().SetPosition(endPoint->position());
    endPoint->SetPosition(start);
    UpdateCachedPoints();
}

void LaneBezierHandler::SnapPointsToRoadSurface(const RoadRaycast& castDown) {
    std::vector<Transform*> markers{&transform()};
    for (Transform* p : bezierPoints)
        if (p != nullptr) markers.push_back(p);
    if (endPoint != nullptr) markers.push_back(endPoint);
    for (Transform* marker : markers) {
        const std::string& name = marker->gameObject().name();
        // The ray starts 10 units above the marker, so one sunk 4 units below the road still finds
        // it. On a miss the marker stays where it is.
        if (auto hit = castDown(marker->position() + glm::vec3(0, 10, 0), 1000.0f)) {
            marker->SetPosition(*hit);
            log::Info("{} snapped to road surface!", name);
        } else {
            log::Warn("Could not find any valid surfaces below {} to snap to!", name);
        }
    }
    UpdateCachedPoints();
}

Transform* LaneBezierHandler::AddBezierPoint() {
    if (bezierPoints.size() >= 2) return nullptr;
    // The first control lands halfway, the second at two thirds of the curve as it was last
    // cached: on a straight lane from x = 0 to x = 9 the first stands at 4.5.
    const float t = bezierPoints.empty() ? 0.5f : 2.0f / 3.0f;
    const glm::vec3 where = endPoint != nullptr ? GetPosition(t) : transform().position();
    GameObject& marker = world().CreateObject("Bezier " + std::to_string(bezierPoints.size()), &transform());
    marker.transform().SetPosition(where);
    bezierPoints.push_back(&marker.transform());
    UpdateCachedPoints();
    return &marker.transform();
}

void LaneBezierHandler::RemoveBezierPoint(int pointId) {
    if (pointId < 0 || static_cast<std::size_t>(pointId) >= bezierPoints.size()) return;
    if (Transform* p = bezierPoints[static_cast<std::size_t>(pointId)]) world().Destroy(p->gameObject());
    // Later controls move down a slot: removing 0 of two makes the old second control P1, and the
    // curve becomes quadratic.
    bezierPoints.erase(bezierPoints.begin() + pointId);
    UpdateCachedPoints();
}

}  // namespace hv
