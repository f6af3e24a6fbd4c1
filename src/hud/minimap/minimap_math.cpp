/*
 * Geometry for placing minimap markers: it turns world offsets into the map's frame, pushes
 * directions onto a unit square and maps those to container positions on the border.
 */
#include <algorithm>
#include <cmath>

#include "hud/minimap/minimap_types.h"

namespace hv::hud {

glm::vec2 TurnIntoMapFrame(glm::vec2 worldOffset, float cameraYawDegrees, float zoomLevel) {
    const float distance = glm::length(worldOffset);
    const glm::vec2 d = distance > 0.00001f ? worldOffset / distance : glm::vec2(0.0f);
    // fmod keeps the sign of its input, so a yaw of -90 stays negative and becomes 270 below.
    float degrees = std::fmod(cameraYawDegrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    const float theta = glm::radians(degrees);
    const glm::vec2 v(std::cos(theta) * d.x - std::sin(theta) * d.y,
                      std::sin(theta) * d.x + std::cos(theta) * d.y);
    return v * (distance / zoomLevel);
}

glm::vec2 PushOntoUnitSquare(glm::vec2 direction) {
    const float length = glm::length(direction);
    if (length <= 0.00001f) return glm::vec2(0.0f);
    const glm::vec2 u = direction / length;
    // Dividing by the larger component lands on the border: (3, 4) becomes (0.75, 1).
    if (u.x * u.x >= u.y * u.y) return {u.x >= 0.0f ? 1.0f : -1.0f, u.y / std::abs(u.x)};
    return {u.x / std::abs(u.y), u.y >= 0.0f ? 1.0f : -1.0f};
}

glm::vec2 PinnedPosition(glm::vec2 e, const MapRect& bounds, float centerToEdge, float xOffset,
                         float yOffset) {
    return {xOffset + bounds.width / 2.0f + e.x * centerToEdge,
            yOffset + bounds.height / 2.0f + e.y * centerToEdge};
}

MapRect MapBoundsFor(float width, float height) {
    return {10.0f, 48.0f, width - 20.0f, height - 53.0f};
}

float CullRadius(float zoomLevel, float width, float height) {
    // A 260 x 260 container at zoom 1 gives 520.
    return zoomLevel * std::max(width, 2.0f * height);
}

}  // namespace hv::hud
