/*
 * Shows one interface screen in a world of its own, runs it for a few frames, then saves the
 * picture if a file was named and prints statistics if asked. The picture has to be taken after
 * the last frame and before the world is cleared.
 */
#include "app/screen_preview_command.h"

#include <iostream>

#include "app/game_loop.h"
#include "app/input_systems.h"
#include "app/platform_factory.h"
#include "app/render_stats_report.h"
#include "app/screenshot.h"
#include "core/screens/screen_preview.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui_system.h"

namespace hv::app {

int RunScreenPreview(const AppOptions& options) {
    World world;
    InputState input;
    ScopedInstance<InputState> inputInstance(&input);
    // A copy, because `options` is const while headless and the frame count are changed here.
    AppOptions run = options;
    run.headless = true;  // a still: offscreen on the fixed clock
    PlatformBundle platform = CreatePlatform(run, world);
    InputSystems inputs(world, input, *platform.platform);

    std::string error;
    if (!core::ShowScreenPreview(world, Application::contentPath, options.screen, error)) {
        log::Error("--screen {}: {}", options.screen, error);
        world.Clear();
        return 2;
    }
    // A missing or smaller frame count is raised to the preview's minimum; a larger one is kept.
    if (!run.frames || *run.frames < static_cast<std::uint64_t>(core::kScreenPreviewFrames))
        run.frames = core::kScreenPreviewFrames;
    RunFrames(world, *platform.platform, run);

    int exitCode = 0;
    if (!options.screenshot.empty()) {
        if (!WriteScreenshot(*platform.platform, options.screenshot, "Screen " + options.screen))
            exitCode = 1;
    }
    PrintRenderStats(options.renderStats, std::cout);
    world.Clear();
    return exitCode;
}

}  // namespace hv::app
