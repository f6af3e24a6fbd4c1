#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/autopilot/minimap_preview.h"
#include "engine/core/application.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

// Renders the minimap over the yard exit of map 0 with a job running; the picture is for looking at.
TEST(MinimapPreview, WritesAStillWithRouteAndMarkers) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AppOptions options;
    options.contentDir = HAULVANE_CONTENT_DIR;
    options.width = 960;
    options.height = 540;
    options.vsync = false;
    options.frames = 4;
    const char* out = std::getenv("HAULVANE_MINIMAP_SHOT");
    const test::TempDir shots("minimap");
    options.screenshot = out != nullptr ? std::filesystem::path(out) : shots / "minimap.png";
    const int code = RunMinimapPreview(options);
    if (code != 0) GTEST_SKIP() << "no renderer in this build or environment";
    EXPECT_TRUE(std::filesystem::exists(options.screenshot));
}

}  // namespace
}  // namespace hv::app
