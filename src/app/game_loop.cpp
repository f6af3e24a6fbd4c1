#include "app/game_loop.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace hv::app {

LoopResult RunFrames(World& world, Platform& platform, const AppOptions& options) {
    LoopResult result;
    double last = platform.Now();
    while (!options.frames || result.framesRun < *options.frames) {
        if (!platform.PumpEvents(world)) {
            result.quitByUser = true;
            break;
        }
        double delta = options.fixedDt;
        if (!platform.IsHeadless() && !options.frames) {
            // Interactive runs follow the wall clock; counted runs stay on the fixed clock so they repeat.
            const double now = platform.Now();
            delta = now - last;
            last = now;
        }
        world.Frame(delta);
        platform.Present();
        ++result.framesRun;
        if (Application::QuitRequested()) break;
    }
    return result;
}

}  // namespace hv::app
