#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hv {

// The whole file as bytes, or nothing when it cannot be opened or read. Sized up front and read in one
// go: a string stream would copy a large file twice.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

}  // namespace hv
