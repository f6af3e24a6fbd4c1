#pragma once

#include <filesystem>
#include <ostream>

namespace hv {

// Loads and validates every content file under contentDir, printing each problem as
// "file: json.path: message". Returns 0 when the content is valid, 1 otherwise.
int RunContentCheck(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace hv
