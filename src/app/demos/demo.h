#pragma once

#include "app/app_options.h"

namespace hv::app {

// Backend demo scenes (`haulvane --demo NAME`): "render" draws a lit, shadowed, fogged yard and road with
// a few hundred instanced cars, a sky and a minimap picture, with an interface label and button on top.
// "axes" is a fixed picture the render tests check pixel by pixel.
// Runs options.frames frames (or until the window closes) and writes options.screenshot when it is set.
// Returns the process exit code: 0, 1 when the screenshot could not be written, 2 for an unknown demo.
int RunDemo(const AppOptions& options);

}  // namespace hv::app
