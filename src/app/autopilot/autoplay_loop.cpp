/*
 * Steps the game under a caller's stop test, with drawing off in headless runs until the stepping
 * ends.
 */
#include "app/autopilot/autoplay_loop.h"

#include "app/game_loop.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace hv::app {

std::uint64_t RunFramesUntil(World& world, Platform& platform, const AppOptions& options,
                             std::uint64_t maxFrames, const std::function<bool()>& done) {
    AppOptions one = options;
    // One frame per call, so done() is asked between frames.
    one.frames = 1;
    const bool drawEveryFrame = !platform.IsHeadless();
    world.SetDrawing(drawEveryFrame);
    std::uint64_t ran = 0;
    // The test comes before the frame: a condition that already holds runs no frame and returns 0.
    for (; ran < maxFrames && !done(); ++ran) RunFrames(world, platform, one);
    world.SetDrawing(true);
    if (!options.screenshot.empty()) {
        // The picture read back lags the frame drawn by a frame or two.
        AppOptions settle = options;
        // These extra frames come after drawing is back on and are not part of the returned count.
        settle.frames = 3;
        RunFrames(world, platform, settle);
    }
    return ran;
}

}  // namespace hv::app
