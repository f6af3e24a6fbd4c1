#pragma once

#include <string>

#include "app/app_options.h"

namespace hv::app {

// Builds the world from content, enters options.map (0 when unset), puts a camera at the map's camera
// point `cameraPoint` with that point's lighting, runs options.frames frames (default 3) and writes
// options.screenshot when set. For `haulvane --map N --camera-at NAME --screenshot FILE`.
// Returns 0, 1 when the screenshot could not be written, 2 for bad content, map or camera point.
int RunWorldPreview(const AppOptions& options, const std::string& cameraPoint);

}  // namespace hv::app
