#pragma once

#include <cstdint>
#include <functional>

#include "app/app_options.h"

namespace hv {
class Platform;
class World;
}  // namespace hv

namespace hv::app {

// Runs the game a frame at a time until `done()` answers true or `maxFrames` have run, and returns how
// many ran. A headless run draws nothing but the last frames when a screenshot is wanted.
std::uint64_t RunFramesUntil(World& world, Platform& platform, const AppOptions& options,
                             std::uint64_t maxFrames, const std::function<bool()>& done);

}  // namespace hv::app
