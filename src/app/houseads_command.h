#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace hv::app {

// `haulvane houseads serve|stats|split ...`: the house-ad server and its counts, and the animated-PNG
// splitter the game's picture cache uses, run on one file for checking.
int RunHouseAdsSubcommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hv::app
