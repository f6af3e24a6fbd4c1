#pragma once

#include "app/app_options.h"

namespace hv {
class Platform;
class World;
}  // namespace hv

namespace hv::app {

// `--autoplay ...`: runs what options.autoplayMode asks for (deliveries, the tour or chaos) on the
// assembled game and returns the process's exit code.
int RunAutoplay(World& world, Platform& platform, const AppOptions& options);

}  // namespace hv::app
