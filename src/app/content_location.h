#pragma once
// Where the game's content folder is. A build tree links the source tree's content beside the binary;
// an installed game keeps it in <prefix>/share/haulvane/content beside <prefix>/bin, so the install can
// move to any prefix. --content-dir overrides both.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hv::app {

// The folders looked at, in order, for a binary in `executableDir`.
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executableDir);

// `explicitDir` when given (it must be a folder), else the first candidate that is one. On failure
// `error` says where it looked.
std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& explicitDir,
                                                    const std::filesystem::path& executableDir,
                                                    std::string& error);

// The folder of the running binary (empty when the system does not say).
std::filesystem::path ExecutableDirectory();

}  // namespace hv::app
