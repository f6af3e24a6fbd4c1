#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace hv::app {

// `haulvane analytics list [--tail N] [--event NAME]`: what the simulated analytics SDK recorded in the
// data folder, oldest first, one line per record.
int RunAnalyticsSubcommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                           std::ostream& out, std::ostream& err);

}  // namespace hv::app
