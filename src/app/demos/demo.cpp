/*
 * Chooses a demo by name and runs the render one here: it loads the input script, creates the
 * platform, builds the scene and its interface, runs the frames and then reports the results. The
 * order matters, since the interface needs the scene and the platform's headless state, and the
 * figures describe the last frame.
 */
#include "app/demos/demo.h"

#include <iostream>
#include <string>

#include "app/demos/axes_demo.h"
#include "app/demos/render_demo_scene.h"
#include "app/demos/render_demo_ui.h"
#include "app/game_loop.h"
#include "app/input_systems.h"
#include "app/platform_factory.h"
#include "app/render_stats_report.h"
#include "app/screenshot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/render/render_stats.h"
#include "engine/ui/ui_system.h"

namespace hv::app {
namespace {

int RunRenderDemo(const AppOptions& options) {
    World world;
    InputState input;
    ScopedInstance<InputState> inputInstance(&input);
    bool scriptRead = true;
    std::optional<InputScript> script = LoadInputScriptLogged(options.inputScript, scriptRead);
    // A script that can't be read ends the run with 2 before a platform is created.
    if (!scriptRead) return 2;

    PlatformBundle platform = CreatePlatform(options, world);
    // The script is moved from here, so it must not be used afterwards. Declared after the world,
    // the input and the platform it is built from, this object is destroyed before them.
    InputSystems inputs(world, input, *platform.platform, std::move(script));

    RenderDemoScene scene = BuildRenderDemoScene(world);
    // With nobody at the controls (offscreen, headless) the demo presses its own button, so the picture
    // shows the button's reaction.
    BuildRenderDemoUi(world, scene, /*pressButtonItself=*/platform.platform->IsHeadless());
    log::Info("render demo: {} cars on the {} platform", scene.cars, platform.platform->PlatformName());

    const LoopResult result = RunFrames(world, *platform.platform, options);
    const RenderStats& stats = RenderStats::Last();
    log::Info(
        "render demo: {} frames; last frame {} draw calls ({} shadow, {} interface), {} triangles, "
        "{} drawn / {} culled, {:.2f} ms on the CPU",
        result.framesRun, stats.drawCalls, stats.shadowDrawCalls, stats.uiDrawCalls, stats.triangles,
        stats.instancesDrawn, stats.instancesCulled, stats.cpuMilliseconds);

    int exitCode = 0;
    if (!options.screenshot.empty()) {
        // A failed screenshot only changes the exit code; the statistics are still printed and the
        // world still cleared.
        if (!WriteScreenshot(*platform.platform, options.screenshot)) exitCode = 1;
    }
    PrintRenderStats(options.renderStats, std::cout);
    // Emptied by hand because platform, declared later than world, is destroyed first.
    world.Clear();
    return exitCode;
}

}  // namespace

int RunDemo(const AppOptions& options) {
    if (options.demo == "render") return RunRenderDemo(options);
    if (options.demo == "axes") return RunAxesDemo(options);
    log::Error("Unknown demo '{}'; the demos are: render, axes", options.demo);
    return 2;
}

}  // namespace hv::app
