#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "controls/graphics_preset.h"
#include "core/content/content_defs.h"

namespace hv {
class PhysicsWorld;
class World;
}  // namespace hv

namespace hv::app {

// A map as a player finds it from one of its camera points, in `world`: the map built and entered with
// the point's lighting and the graphics preset (forced, or picked for the device), traffic spawned round
// the point and beyond, and the main camera on the point. Returns the physics world the scene runs on;
// keep it until the world is cleared. Also for benchmarks that draw the map's views.
std::unique_ptr<PhysicsWorld> BuildWorldPreview(World& world, const content::LoadedContent& loaded, int mapId,
                                                const content::CameraPointDef& point,
                                                std::optional<controls::GraphicsPreset> graphics);

// Builds the world from content, enters options.map (0 when unset), puts a camera at the map's camera
// point `cameraPoint` with that point's lighting, runs options.frames frames (default 3) and writes
// options.screenshot when set. For `haulvane --map N --camera-at NAME --screenshot FILE`.
// Returns 0, 1 when the screenshot could not be written, 2 for bad content, map or camera point.
int RunWorldPreview(const AppOptions& options, const std::string& cameraPoint);

}  // namespace hv::app
