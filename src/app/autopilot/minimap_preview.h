#pragma once

#include "app/app_options.h"

namespace hv::app {

// A still of the driving HUD's minimap: a truck on map options.map (0 by default) with a job running
// to a destination, the route line and the distance, written to options.screenshot.
int RunMinimapPreview(const AppOptions& options);

}  // namespace hv::app
