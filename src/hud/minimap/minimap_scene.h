#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_rect.h"
#include "roads/lane_records.h"

namespace hv {
class Camera;
class GameObject;
class RenderTexture;
class Transform;
class World;
}  // namespace hv
namespace hv::ui {
class UiLabel;
}  // namespace hv::ui

namespace hv::hud {

class MinimapManager;
class RouteLineGraphic;

struct MinimapOptions {
    // The in-game HUD panel to put the map window in; without one the minimap makes its own canvas and
    // shows while the in-game screen does.
    Transform* ingameParent = nullptr;
    // Lanes of each map (index = map id), for the route to the job's destination.
    std::vector<MapTrafficData> lanesPerMap;
    int texturePixels = 512;  // side of the square map picture
    // The in-game screen's reserved panel for the map: the window fills it, square, at its size.
    std::string slotName = "hud_minimap";
    // Without that panel: a window of this size in this corner (reference pixels).
    float windowSize = 260.0f;
    ui::Anchor corner = ui::Anchor::TopRight;
    glm::vec2 cornerOffset{16.0f, 16.0f};
};

struct MinimapObjects {
    MinimapManager* manager = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> texture;
    GameObject* window = nullptr;
    RouteLineGraphic* routeLine = nullptr;
    ui::UiLabel* distanceLabel = nullptr;
};

// The map window in the top-right corner of the driving HUD with its camera, markers, route line and
// distance read-out. Call once after the HUD.
MinimapObjects AddMinimap(World& world, const MinimapOptions& options);

}  // namespace hv::hud
