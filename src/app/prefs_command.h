#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace hv::app {

// `haulvane prefs ...`: look at or change the saved preferences without starting the game.
int RunPrefsSubcommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                       std::ostream& out, std::ostream& err);

}  // namespace hv::app
