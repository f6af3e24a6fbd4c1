#pragma once

#include <iosfwd>
#include <string>

#include "app/app_options.h"

namespace hv::app {

// `--traffic-report SECONDS`: runs the assembled game (physics on) on options.map for that much game
// time, with the truck standing at a named camera point of the map (`truckAt`), driven by the
// autopilot (`--autoplay deliveries=N`) or left at the spawn point, and prints one JSON object about
// what the player would see of the traffic: overlapping car pairs, cars stuck without a reason, cars
// near the truck, cars popping in or out of view, the mix by model and the truck's pushes by traffic.
// Returns the process's exit code.
int RunTrafficReport(const AppOptions& options, const std::string& truckAt, double seconds,
                     std::ostream& out);

}  // namespace hv::app
