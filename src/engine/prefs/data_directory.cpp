#include "engine/prefs/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace hv {
namespace {
constexpr const char* kAppFolder = "haulvane";

bool IsUsable(const char* path) {
    return path != nullptr && path[0] == '/';
}

// HOME can be unset for services and cron jobs; the password database still knows the home folder.
std::filesystem::path HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        IsUsable(result->pw_dir)) {
        return result->pw_dir;
    }
    return {};
}
}  // namespace

std::filesystem::path DataDirectoryFrom(const char* xdgDataHome, const char* home) {
    // Relative XDG paths are invalid by the XDG rules and must be ignored.
    if (IsUsable(xdgDataHome)) return std::filesystem::path(xdgDataHome) / kAppFolder;
    std::filesystem::path homeDir = IsUsable(home) ? std::filesystem::path(home) : HomeFromPasswordDatabase();
    if (homeDir.empty()) return std::filesystem::current_path() / ".haulvane";
    return homeDir / ".local" / "share" / kAppFolder;
}

std::filesystem::path DefaultDataDirectory() {
    return DataDirectoryFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace hv
