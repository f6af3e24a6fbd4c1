#pragma once

#include <filesystem>

namespace hv {

// Where the game keeps saves and logs: $XDG_DATA_HOME/haulvane, else ~/.local/share/haulvane.
// The app's --data-dir overrides it.
std::filesystem::path DefaultDataDirectory();

// The same rule with the environment passed in (either may be null), for tests.
std::filesystem::path DataDirectoryFrom(const char* xdgDataHome, const char* home);

}  // namespace hv
