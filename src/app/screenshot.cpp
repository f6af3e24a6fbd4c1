#include "app/screenshot.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace hv::app {

bool WriteScreenshot(Platform& platform, const std::filesystem::path& file, std::string_view what) {
    if (!platform.CanSaveScreenshots()) {
        log::Error("No screenshot: nothing was rendered (is the renderer off?)");
        return false;
    }
    if (!platform.SaveScreenshot(file)) {
        // The writer has logged why (a missing folder, no permission, a full disk).
        log::Error("No screenshot: {} could not be written", file.string());
        return false;
    }
    log::Info("{} written to {}", what, file.string());
    return true;
}

}  // namespace hv::app
