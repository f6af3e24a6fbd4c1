// The whole game as its window shows it on map 1 at 1280x720 with the low preset (the one a software
// renderer gets): world, minimap, HUD and screens, drawn offscreen by the OpenGL renderer and shown, the
// GPU's part included. On a machine without a GPU driver this is llvmpipe, whose frame time is what a
// player without one sees. Skips when no GL context can be made.
#include <benchmark/benchmark.h>

#if defined(HAULVANE_HAS_SDL) && defined(HAULVANE_HAS_GL)
#include <stdlib.h>

#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/game_scene.h"
#include "app/input_systems.h"
#include "app/platform_factory.h"
#include "app/world/world_builder.h"
#include "controls/graphics_preset.h"
#include "core/content/content_loader.h"
#include "core/game/game_manager.h"
#include "engine/audio/audio_device_factory.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/static_instance.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_device_info.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"

namespace {

void BM_MapOneGameWindowLowPreset(benchmark::State& state) {
    using namespace hv;
    // Drawn offscreen unless a display is asked for on purpose.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "haulvane-window-XXXXXX").string();
    const std::filesystem::path dataDir = mkdtemp(pattern.data());
    Application::contentPath = HAULVANE_CONTENT_DIR;
    Application::persistentDataPath = dataDir;
    {
        app::AppOptions options;
        options.map = 1;
        options.vsync = false;
        options.fpsCap = 0;
        options.graphics = "low";
        content::ContentIssues issues;
        const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);

        World world;
        world.time().fixedDeltaTime = world.fixedStep().Step();
        Random random(options.seed);
        ScopedInstance<Random> randomScope(&random);
        InputState input;
        ScopedInstance<InputState> inputScope(&input);
        MemoryPreferenceStore prefs;
        ScopedInstance<PreferenceStore> prefsScope(&prefs);
        HeadlessDeviceInfo device(options.width, options.height, false);
        ScopedInstance<DeviceInfo> deviceScope(&device);
        app::PlatformBundle platform = app::CreatePlatform(options, world);
        if (std::string(platform.platform->PlatformName()).rfind("sdl", 0) != 0) {
            state.SkipWithError("no OpenGL context could be made");
        } else {
            app::InputSystems inputs(world, input, *platform.platform);
            AudioSystem audio(CreateAudioDevice(false));
            world.AddSystem(&audio);
            std::unique_ptr<PhysicsWorld> physics = CreateGamePhysics(world, content.physicsLayers);
            if (!app::StartGameScene(world, options, content)) {
                state.SkipWithError("the game scene could not be assembled");
            } else {
                controls::StartGraphics(&prefs, controls::GraphicsPreset::Low);
                const auto frame = [&] {
                    world.Frame(1.0 / 60.0);
                    platform.platform->Present();
                    glFinish();
                };
                // Into the map as --map 1 enters it, then a second for the traffic to settle.
                const core::GameManager* game = nullptr;
                for (int f = 0; f < 900; ++f) {
                    frame();
                    game = core::GameManager::Instance();
                    if (game != nullptr && game->Flow().State() == core::GameState::InMap) break;
                }
                for (int f = 0; f < 60; ++f) frame();
                for (auto _ : state) frame();
                const RenderStats& stats = RenderStats::Last();
                state.counters["draw_calls"] = stats.drawCalls;
                state.counters["ui_draw_calls"] = stats.uiDrawCalls;
                state.counters["triangles"] = static_cast<double>(stats.triangles);
                state.counters["fps"] =
                    benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            }
            world.SendApplicationQuit();
            world.Clear();
            physics.reset();
            world.RemoveSystem(&audio);
        }
    }
    RenderSettings::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_MapOneGameWindowLowPreset)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(3.0);

}  // namespace
#endif
