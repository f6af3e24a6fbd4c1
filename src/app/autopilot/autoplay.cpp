/*
 * Hands the run to the runner for the chosen mode and returns its exit code unchanged.
 */
#include "app/autopilot/autoplay.h"

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autoplay_gift.h"
#include "app/autopilot/chaos.h"
#include "app/autopilot/tour.h"

namespace hv::app {

int RunAutoplay(World& world, Platform& platform, const AppOptions& options) {
    switch (options.autoplayMode) {
        case AutoplayMode::Deliveries:
            // The delivery count goes in as its own argument; the other runners get just the
            // options.
            return RunAutopilot(world, platform, options, options.autoplayDeliveries);
        case AutoplayMode::Tour:
            return RunTour(world, platform, options);
        case AutoplayMode::Chaos:
            return RunChaos(world, platform, options);
        case AutoplayMode::Gift:
            return RunGiftAutoplay(world, platform, options);
        // With no mode chosen nothing runs, and the result is 0.
        case AutoplayMode::None:
            break;
    }
    return 0;
}

}  // namespace hv::app
