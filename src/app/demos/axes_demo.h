#pragma once

#include "app/app_options.h"

namespace hv::app {

// `--demo axes`: a fixed picture for checking the renderer from outside (the render tests read its
// screenshot). Looking down +Z from the origin: a red box to the right (+X), green above (+Y), blue to
// the left, white below, all unlit; a lit wall behind them with the sun's shadow of a grey box thrown
// onto it to the right (the grey box is mirrored by a negative scale); and in the top-left corner, drawn by
// the interface pass, a 256×144 render texture of the same view.
int RunAxesDemo(const AppOptions& options);

}  // namespace hv::app
