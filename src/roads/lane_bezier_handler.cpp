#include "roads/lane_bezier_handler.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace hv {

void LaneBezierHandler::UpdateCachedPoints() {
    if (!IsStartPoint || EndPoint == nullptr) return;
    const auto controlAt = [this](std::size_t i) {
        return i < BezierPoints.size() && BezierPoints[i] != nullptr ? BezierPoints[i]->position()
                                                                     : glm::vec3(0.0f);
    };
    int controls = 0;
    for (Transform* p : BezierPoints)
        if (p != nullptr) ++controls;
    const auto directions = curve_.cachedDir;
    curve_.points = {transform().position(), controlAt(0), controlAt(1), EndPoint->position()};
    curve_.controlCount = controls > 2 ? 2 : controls;
    curve_.cachedLength = 0.0f;
    curve_.cachedDir = directions;
}

void LaneBezierHandler::SetPoint(int i, const glm::vec3& newPosition) {
    switch (i) {
        case 0:
            transform().SetPosition(newPosition);
            break;
        case 1:
        case 2:
            if (static_cast<std::size_t>(i - 1) < BezierPoints.size() && BezierPoints[i - 1] != nullptr)
                BezierPoints[i - 1]->SetPosition(newPosition);
            break;
        case 3:
            if (EndPoint != nullptr) EndPoint->SetPosition(newPosition);
            break;
        default:
            return;
    }
    UpdateCachedPoints();
}

void LaneBezierHandler::SwapStartAndEndPositions() {
    if (EndPoint == nullptr) return;
    const glm::vec3 start = transform().position();
    transform().SetPosition(EndPoint->position());
    EndPoint->SetPosition(start);
    UpdateCachedPoints();
}

void LaneBezierHandler::SnapPointsToRoadSurface(const RoadRaycast& castDown) {
    std::vector<Transform*> markers{&transform()};
    for (Transform* p : BezierPoints)
        if (p != nullptr) markers.push_back(p);
    if (EndPoint != nullptr) markers.push_back(EndPoint);
    for (Transform* marker : markers) {
        const std::string& name = marker->gameObject().name();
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
    if (BezierPoints.size() >= 2) return nullptr;
    const float t = BezierPoints.empty() ? 0.5f : 2.0f / 3.0f;
    const glm::vec3 where = EndPoint != nullptr ? GetPosition(t) : transform().position();
    GameObject& marker = world().CreateObject("Bezier " + std::to_string(BezierPoints.size()), &transform());
    marker.transform().SetPosition(where);
    BezierPoints.push_back(&marker.transform());
    UpdateCachedPoints();
    return &marker.transform();
}

void LaneBezierHandler::RemoveBezierPoint(int pointId) {
    if (pointId < 0 || static_cast<std::size_t>(pointId) >= BezierPoints.size()) return;
    if (Transform* p = BezierPoints[static_cast<std::size_t>(pointId)]) world().Destroy(p->gameObject());
    BezierPoints.erase(BezierPoints.begin() + pointId);
    UpdateCachedPoints();
}

}  // namespace hv
