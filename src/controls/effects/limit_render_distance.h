#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace hv {
class Camera;
class World;
}  // namespace hv

namespace hv::controls {

struct LayerRenderLimitData {
    std::string layerName;
    float renderDistance = 200.0f;  // metres along the view
};

// Per-layer draw distances for the camera on the same object: each entry's distance at its layer, 0
// (drawn up to the far plane) for every other layer. Without a camera it logs an error and does
// nothing; a layer name that does not exist is skipped.
class LimitRenderDistance : public Component {
public:
    Camera* selfCamera = nullptr;
    std::vector<LayerRenderLimitData> renderLimitData;

    void Awake() override { Apply(); }
    // Takes the camera and gives it the table (again, after RenderLimitData changed).
    void Apply();
};

// contentDir/controls/draw_distances.json: the entries per camera object name. A missing or bad file,
// or a bad entry, is logged; what could be read is kept.
std::map<std::string, std::vector<LayerRenderLimitData>> LoadDrawDistances(
    const std::filesystem::path& contentDir);

// Puts the content's draw distances on the cameras they name (objects of that name with a camera).
void AddDrawDistances(World& world, const std::filesystem::path& contentDir);

}  // namespace hv::controls
