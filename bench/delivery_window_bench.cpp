// A whole delivery on map 1 as the game's window shows it at 1280x720 with the low preset: the autopilot
// couples a trailer at the yard, hauls it through town and traffic and parks it, its frames drawn
// offscreen by the OpenGL renderer and shown. On a machine without a GPU driver this is llvmpipe, and the
// figures are what such a player sees over the whole job, busy views included: the median and the 5th
// percentile of the frame rate (the slowest twentieth of the frames run at or below it), and the
// median processor time of a drawn frame over all of the process's threads (the rasteriser's included),
// which shifts less than the wall time when other work shares the machine. Skips when no GL context can
// be made.
#include <benchmark/benchmark.h>

#if defined(HAULVANE_HAS_SDL) && defined(HAULVANE_HAS_GL)
#include <stdlib.h>
#include <time.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/autopilot/autoplay.h"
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
#include "engine/platform/platform.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"

namespace {

// Shows the offscreen window as the player's window would, one frame in kDrawEvery of the map drawn: a
// delivery is tens of thousands of frames, and a sample spread over all of them finds the busy views
// as well. A drawn frame is timed whole, from its events to the GPU's last pixel (glFinish), so frames
// never overlap in the figure; the busiest drawn frame's render statistics are kept.
class SampledWindow final : public hv::Platform {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kDrawEvery = 10;

    explicit SampledWindow(hv::Platform& inner) : inner_(inner) {}
    const char* PlatformName() const override { return inner_.PlatformName(); }
    bool IsHeadless() const override { return inner_.IsHeadless(); }
    bool PumpEvents(hv::World& world) override {
        const hv::core::GameManager* game = hv::core::GameManager::Instance();
        const bool inMap = game != nullptr && game->Flow().State() == hv::core::GameState::InMap;
        drawn_ = inMap && ++mapFrames_ % kDrawEvery == 0;
        world.SetDrawing(drawn_);
        start_ = Clock::now();
        cpuStart_ = ProcessCpuMs();
        return inner_.PumpEvents(world);
    }
    double Now() override { return inner_.Now(); }
    void Present() override {
        inner_.Present();
        if (!drawn_) return;
        glFinish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
        cpuMs.push_back(ProcessCpuMs() - cpuStart_);
        const hv::RenderStats& stats = hv::RenderStats::Last();
        if (stats.drawCalls > busiest.drawCalls) busiest = stats;
    }
    bool SaveScreenshot(const std::filesystem::path& file) override { return inner_.SaveScreenshot(file); }
    bool CanSaveScreenshots() const override { return inner_.CanSaveScreenshots(); }
    float DisplayDpi() const override { return inner_.DisplayDpi(); }

    std::vector<double> frameMs, cpuMs;
    hv::RenderStats busiest;

private:
    static double ProcessCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }

    hv::Platform& inner_;
    std::uint64_t mapFrames_ = 0;
    bool drawn_ = false;
    Clock::time_point start_;
    double cpuStart_ = 0.0;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void BM_MapOneDeliveryLowPreset(benchmark::State& state) {
    using namespace hv;
    // Drawn offscreen unless a display is asked for on purpose.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "haulvane-delivery-XXXXXX").string();
    const std::filesystem::path dataDir = mkdtemp(pattern.data());
    Application::contentPath = HAULVANE_CONTENT_DIR;
    Application::persistentDataPath = dataDir;
    for (auto _ : state) {
        app::AppOptions options;
        options.map = 1;
        options.vsync = false;
        options.fpsCap = 0;
        options.graphics = "low";
        options.autoplayMode = app::AutoplayMode::Deliveries;
        options.autoplayDeliveries = 1;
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
            break;
        }
        app::InputSystems inputs(world, input, *platform.platform);
        AudioSystem audio(CreateAudioDevice(false));
        world.AddSystem(&audio);
        std::unique_ptr<PhysicsWorld> physics = CreateGamePhysics(world, content.physicsLayers);
        if (!app::StartGameScene(world, options, content)) {
            state.SkipWithError("the game scene could not be assembled");
        } else {
            controls::StartGraphics(&prefs, controls::GraphicsPreset::Low);
            SampledWindow clock(*platform.platform);
            const int result = app::RunAutoplay(world, clock, options);
            if (result != 0) state.SkipWithError("the autopilot did not finish its delivery");
            const double medianMs = Percentile(clock.frameMs, 0.5);
            const double slowMs = Percentile(clock.frameMs, 0.95);
            state.counters["frames_drawn"] = static_cast<double>(clock.frameMs.size());
            state.counters["fps_median"] = medianMs > 0.0 ? 1000.0 / medianMs : 0.0;
            state.counters["fps_p5"] = slowMs > 0.0 ? 1000.0 / slowMs : 0.0;
            state.counters["cpu_ms_median"] = Percentile(clock.cpuMs, 0.5);
            state.counters["frame_ms_max"] = Percentile(clock.frameMs, 1.0);
            state.counters["busiest_draw_calls"] = clock.busiest.drawCalls;
            state.counters["busiest_triangles"] = static_cast<double>(clock.busiest.triangles);
        }
        world.SendApplicationQuit();
        world.Clear();
        physics.reset();
        world.RemoveSystem(&audio);
    }
    RenderSettings::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
// One delivery is a few thousand frames: a single run is the figure.
BENCHMARK(BM_MapOneDeliveryLowPreset)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
#endif
