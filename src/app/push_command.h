#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace hv::app {

// `haulvane push send --data-dir D --title T --body B [--link URL] [--store S] [--udp-store S]
// [--opened]`: drops a push message into the data folder's inbox (atomically), where a running game's
// simulated messaging SDK picks it up within a second. --opened marks it as opened from the
// notification tray, which is when the game acts on its link.
int RunPushSubcommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err);

}  // namespace hv::app
