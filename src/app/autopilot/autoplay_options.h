#pragma once

#include <cstdint>
#include <string>

namespace hv::app {

struct AppOptions;

// What `--autoplay` asks for: N deliveries, the tour through the menus and both maps, or chaos on one
// map. Writes the choice into the options; false with the reason in `error` for anything else.
//   deliveries=N                 N from 1
//   tour
//   chaos=SEED[,minutes=M]       M minutes of game time, more than 0 (2 by default)
bool ParseAutoplay(const std::string& value, AppOptions& options, std::string& error);

}  // namespace hv::app
