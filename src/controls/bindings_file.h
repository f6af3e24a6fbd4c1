#pragma once

#include <filesystem>

#include "controls/button_map.h"

namespace hv::controls {

// contentDir/controls/bindings.json
std::filesystem::path BindingsFile(const std::filesystem::path& contentDir);

// The shipped layouts: the file's entries over the built-in table. A missing or unreadable file, or a
// bad entry in it, is logged and the built-in layouts stand in for what could not be read.
ButtonMap LoadShippedButtonMap(const std::filesystem::path& file);

}  // namespace hv::controls
