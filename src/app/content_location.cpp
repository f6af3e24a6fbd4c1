/*
 * Picks the content folder: an explicit path is taken or refused on its own, and otherwise the
 * folders derived from the binary's location are tried in order.
 */
#include "app/content_location.h"

#include <system_error>

namespace hv::app {
namespace {

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    // With ec, a path that is missing or cannot be examined counts as no folder instead of
    // throwing.
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executableDir) {
    if (executableDir.empty()) return {};
    // For /opt/game/bin this gives /opt/game/bin/content, then /opt/game/share/haulvane/content.
    return {executableDir / "content", executableDir.parent_path() / "share" / "haulvane" / "content"};
}

std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& explicitDir,
                                                    const std::filesystem::path& executableDir,
                                                    std::string& error) {
    if (!explicitDir.empty()) {
        if (IsFolder(explicitDir)) return explicitDir;
        // A wrong explicit folder is an error; falling back to a candidate would hide the mistyped
        // option.
        error = "--content-dir " + explicitDir.string() + " is not a folder";
        return std::nullopt;
    }
    const std::vector<std::filesystem::path> candidates = ContentCandidates(executableDir);
    for (const std::filesystem::path& dir : candidates) {
        if (IsFolder(dir)) return dir;
    }
    error = "game content not found (looked in";
    if (candidates.empty()) error += " no folder: the binary's own location is unknown";
    for (std::size_t i = 0; i < candidates.size(); ++i)
        error += (i == 0 ? " " : ", ") + candidates[i].string();
    error += "); pass --content-dir DIR";
    return std::nullopt;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code ec;
    // The link /proc/self/exe is a Linux feature; where it can't be read, the empty result makes
    // ContentCandidates return no folders.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path();
}

}  // namespace hv::app
