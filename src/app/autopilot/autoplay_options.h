#pragma once

#include <cstdint>
#include <string>

namespace hv::app {

struct AppOptions;

// What `--autoplay` asks for: N deliveries, the tour through the menus and both maps, or chaos on one
// map. Writes the choice into the options; false with the reason in `error` for anything else.
//   deliveries=N[,x5|,refuel]    N from 1; x5: collect each with the x5 button and watch its advert;
//                                refuel: run the tank dry on the haul, refuel and watch the interstitial
//   deliveries=N,controls=M[,left-handed]   drive by touch with the on-screen controls of M (buttons,
//                                wheel or tilt; tilt from simulated accelerometer readings)
//   deliveries=N,rate=S          say yes to the rating prompt after a delivery and give S stars (1 to 5)
//   tour
//   chaos=SEED[,minutes=M]       M minutes of game time, more than 0 (2 by default)
//   gift                         on the menu, take the free-cash gift and watch its advert
bool ParseAutoplay(const std::string& value, AppOptions& options, std::string& error);

}  // namespace hv::app
