#pragma once

#include <cstdint>

#include "app/app_options.h"

namespace hv {
class Platform;
class World;
}  // namespace hv

namespace hv::app {

struct LoopResult {
    std::uint64_t framesRun = 0;
    bool quitByUser = false;
};

// Runs frames until the user quits, the game asks to quit or the frame budget is used up; headless
// platforms advance by options.fixedDt each frame. Quitting (OnApplicationQuit) is the caller's, so runs
// can be made of several calls.
LoopResult RunFrames(World& world, Platform& platform, const AppOptions& options);

}  // namespace hv::app
