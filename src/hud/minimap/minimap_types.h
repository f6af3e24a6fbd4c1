#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hv {
class GameObject;
}

namespace hv::hud {

class MinimapMarkerGraphic;

// Marker type ids; the scene's type list keeps this order.
inline constexpr int kPlayerMarkerType = 0;
inline constexpr int kTargetMarkerType = 1;
inline constexpr int kYardMarkerType = 2;
// The free trailer nearest the truck while the player has no job yet.
inline constexpr int kTrailerMarkerType = 3;

enum class MarkerStates : std::int32_t { Unset = 0, Hidden = 1, Visible = 2, Disabled = 3 };

// refName names the type in code; the sprite names pick the picture on the map and pinned to its border.
struct MarkerType {
    std::string refName;
    std::string onScreenSpriteName;
    std::string offScreenSpriteName;
};

struct MarkerData {
    GameObject* miniObj = nullptr;
    bool isAnyDirty = true;
    bool isScaleDirty = true;
    bool isColourDirty = true;
    glm::vec3 position{0.0f};     // world; only x and z count
    float rotationOffset = 0.0f;  // degrees about the screen normal
    glm::vec3 scale{1.0f};
    glm::vec4 colour{1.0f};
    MinimapMarkerGraphic* miniSpriteComponent = nullptr;
    bool alwaysVisible = false;
    bool rotateAway = false;
    bool rotateAwayOffScreen = false;
    MarkerStates state = MarkerStates::Unset;
    std::string sprite;
    std::string offscreenSprite;
    // Whether the last layout pinned it to the border.
    bool pinned = false;
};

struct MarkerStorage {
    std::vector<MarkerData> markerData;
};

// Where the visible part of the map lies in the container (container units, origin lower-left).
struct MapRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // Strictly inside: a point on an edge counts as off the map.
    bool ContainsStrict(glm::vec2 p) const {
        return x < p.x && p.x < x + width && y < p.y && p.y < y + height;
    }
};

// The direction of a marker off the map, turned into the map's frame: world offset (dx, dz) from the
// truck, turned by the map camera's yaw (degrees), scaled by distance over zoom.
glm::vec2 TurnIntoMapFrame(glm::vec2 worldOffset, float cameraYawDegrees, float zoomLevel);
// Pushes a direction onto the border of the unit square ((±1, t) or (t, ±1)); zero stays zero.
glm::vec2 PushOntoUnitSquare(glm::vec2 direction);
// Container position of a marker pinned to the border.
glm::vec2 PinnedPosition(glm::vec2 unitSquarePoint, const MapRect& bounds, float centerToEdge, float xOffset,
                         float yOffset);
// The visible part of a w × h container: 10 in from the sides, 48 from the bottom, 5 from the top.
MapRect MapBoundsFor(float width, float height);
// Markers farther than this from the truck (world units) are hidden unless always visible.
float CullRadius(float zoomLevel, float width, float height);

}  // namespace hv::hud
