#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The whole file as bytes, or nothing when it cannot be opened or read. Sized up front and read in one
// go: a string stream would copy a large file twice. `reason` (when given) says why it failed.
std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::string* reason = nullptr);

// Writes `bytes` to a scratch file beside `path` and renames it over `path`, so a failed or interrupted
// write never leaves half a file in place of the old one. The scratch file is `path` + ".partial" unless
// `scratch` names another (a folder that others scan may want a hidden name); it is removed on failure.
// Folders are not made: where a missing folder is fine, the caller makes it. On failure `reason` (when
// given) says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* reason = nullptr, const std::filesystem::path& scratch = {});

}  // namespace hv
