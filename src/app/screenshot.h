#pragma once

#include <filesystem>
#include <string_view>

namespace hv {
class Platform;
}

namespace hv::app {

// Writes --screenshot FILE and logs the real reason when it cannot: nothing rendered (the renderer is
// off), a folder that does not exist, or a file that could not be written. `what` names the picture in
// the log ("Screenshot", "Screen Pause").
bool WriteScreenshot(Platform& platform, const std::filesystem::path& file,
                     std::string_view what = "Screenshot");

}  // namespace hv::app
