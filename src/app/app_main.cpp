#include "app/app_main.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/analytics_command.h"
#include "app/autopilot/autoplay.h"
#include "app/command_line.h"
#include "app/content_check/content_check.h"
#include "app/content_location.h"
#include "app/game_loop.h"
#include "app/game_scene.h"
#include "app/houseads_command.h"
#include "app/input_systems.h"
#include "app/paint_ahead.h"
#include "app/platform_factory.h"
#include "app/prefs_command.h"
#include "app/push_command.h"
#include "app/render_stats_report.h"
#include "app/screen_preview_command.h"
#include "app/screenshot.h"
#include "app/startup_report.h"
#include "app/traffic_report.h"
#include "app/world/world_preview.h"
#include "controls/graphics_preset.h"
#include "core/content/baked_pictures.h"
#include "core/content/build_stamp.h"
#include "core/content/checked_content.h"
#include "engine/audio/audio_device_factory.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/desktop_url_opener.h"
#include "engine/platform/device_settings.h"
#include "engine/platform/headless_device_info.h"
#include "engine/prefs/data_directory.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/painted_image_cache.h"
#include "engine/ui/ui_system.h"
#include "services/debug_console/debug_console.h"

#ifdef HAULVANE_HAS_DEMOS
#include "app/demos/demo.h"
#endif

namespace hv::app {
namespace {

void SetUpLogging(const AppOptions& options, const std::filesystem::path& dataDir, bool toFile) {
    log::Init(spdlog::level::from_str(options.logLevel));
    if (toFile) log::OpenFile(dataDir / "logs");
}

// Content that this build loaded and checked (baked beside the content at build time, or cached by an
// earlier launch) is read from that cache while its files are unchanged; otherwise it is loaded and
// checked, and cached when it is sound.
content::CheckedContent LoadAndCheckContent(const std::filesystem::path& cacheFile) {
    return content::LoadCheckedContent(Application::contentPath, cacheFile, content::GameBuildStamp());
}

int RunGame(const AppOptions& options, const std::filesystem::path& dataDir) {
    StartupReport startup(options.startupReport);
    // Icons and the menu backdrop painted by this build (baked beside the content, or by an earlier
    // launch) are read, not painted.
    const std::filesystem::path pictures = dataDir / "cache" / "painted-images.bin";
    content::SeedPictureCache(pictures, content::BakedPicturesPath(Application::contentPath));
    ui::PaintedImageCache::Open(pictures, content::GameBuildStamp());
    PaintPicturesAhead();
    startup.Mark("pictures");
    // However the launch ends (a bad option or input file returns at once), the painters finish first:
    // the icon tables they read are statics that go at exit.
    const struct PaintersJoined {
        ~PaintersJoined() { ui::PaintedImageCache::WaitForPaintAhead(); }
    } paintersJoined;
    // With a window, content loads and is checked on a thread of its own while the preferences open and
    // the window and renderer start (a good part of a second on a software renderer); nothing is built
    // from it before it is known to be sound. Headless runs have nothing to overlap it with and load it
    // in turn, which measured faster there.
    std::future<content::CheckedContent> loading =
        std::async(options.headless ? std::launch::deferred : std::launch::async, LoadAndCheckContent,
                   dataDir / "cache" / "content.bin");
    World world;
    world.time().fixedDeltaTime = world.fixedStep().Step();

    Random random(options.seed);
    ScopedInstance<Random> randomInstance(&random);
    InputState input;
    ScopedInstance<InputState> inputInstance(&input);
    SqlitePreferenceStore store(dataDir);
    ScopedInstance<PreferenceStore> storeInstance(&store);
    startup.Mark("prefs");
    // Headless runs count as offline so they never depend on the network.
    HeadlessDeviceInfo device(options.width, options.height, !options.headless);
    // device.json in the data folder may simulate a phone's notch, name the link opener and more.
    DeviceSettings deviceSettings = LoadDeviceSettingsLogged(dataDir);
    if (deviceSettings.safeArea) device.safeArea = deviceSettings.safeArea;
    ScopedInstance<DeviceInfo> deviceInstance(&device);
    ScopedInstance<DeviceSettings> deviceSettingsInstance(&deviceSettings);

    bool scriptRead = true;
    std::optional<InputScript> script = LoadInputScriptLogged(options.inputScript, scriptRead);
    if (!scriptRead) return 2;

    PlatformBundle platform = CreatePlatform(options, world);
    device.dpi = deviceSettings.density.value_or(platform.platform->DisplayDpi());
    startup.Mark("platform");

    // Broken content stops the game with the report before anything is built from it.
    const content::CheckedContent checked = loading.get();
    const content::LoadedContent& content = checked.content;
    if (!checked.issues.empty()) {
        std::ostringstream report;
        checked.issues.Print(report);
        log::Error("The game content in {} has problems:\n{}", Application::contentPath.string(),
                   report.str());
        return 3;
    }
    startup.Mark("content");
    // A map that does not exist is a mistake on the command line, not a run that did nothing.
    if (options.map >= 0 && static_cast<std::size_t>(options.map) >= content.maps.size()) {
        log::Error("--map {}: there is no such map; the game has {} maps, numbered from 0", options.map,
                   content.maps.size());
        return 2;
    }
    const std::string platformName = platform.platform->PlatformName();
    // Store pages open in the browser only from a real window, never from headless, offscreen or CI runs,
    // unless the device settings name the opener on purpose (a test's recording stub).
    DesktopUrlOpener urls(deviceSettings.urlOpener || (platformName == "sdl" && std::getenv("CI") == nullptr),
                          deviceSettings.urlOpener.value_or(std::vector<std::string>{"xdg-open"}));
    ScopedInstance<UrlOpener> urlInstance(&urls);
    InputSystems inputs(world, input, *platform.platform, std::move(script));
    // Headless runs stay silent and need no sound device.
    AudioSystem audio(CreateAudioDevice(!options.headless && platformName == "sdl"));
    world.AddSystem(&audio);

    std::unique_ptr<PhysicsWorld> physics = CreateGamePhysics(world, content.physicsLayers);

    startup.Mark("systems");
    const std::optional<GameScene> scene = StartGameScene(world, options, content);
    if (!scene) {
        // Torn down in the order of a normal end, so nothing half-built outlives what it points at.
        world.Clear();
        physics.reset();
        world.RemoveSystem(&audio);
        return kExitMissingManager;
    }
    // Once the renderer has named its device and the world its layers.
    controls::StartGraphics(&store, controls::ParseGraphicsPreset(options.graphics));
    // The debug console's pictures are the platform's last drawn frame.
    if (auto* console = world.FindObjectOfType<debug_console::DebugConsole>(true)) {
        Platform* shots = platform.platform.get();
        console->SetScreenshotWriter(
            [shots](const std::filesystem::path& file) { return shots->SaveScreenshot(file); });
    }
    startup.Mark("scene");
    // Registered last, so the first frame counts as shown once everything has drawn it.
    world.AddSystem(&startup);
    log::Info("Running on the {} platform", platform.platform->PlatformName());
    LoopResult result;
    int autopilotResult = 0;
    if (options.autoplayMode != AutoplayMode::None) {
        autopilotResult = RunAutoplay(world, *platform.platform, options);
        result.framesRun = world.time().frameCount;
    } else {
        result = RunFrames(world, *platform.platform, options);
    }

    world.SendApplicationQuit();
    int exitCode = autopilotResult;
    if (!options.screenshot.empty()) {
        if (!WriteScreenshot(*platform.platform, options.screenshot)) exitCode = 1;
    }
    PrintRenderStats(options.renderStats, std::cout);
    if (options.stateHash) {
        StateHash hash;
        world.HashState(hash);
        std::printf("state-hash: %016llx\n", static_cast<unsigned long long>(hash.Value()));
        std::fflush(stdout);
    }
    // Waits for the writer thread: everything saved during play is on disk before the game ends.
    if (!store.Flush()) log::Warn("The preferences could not be written to {}", store.FilePath().string());
    log::Info("Stopped after {} frames", result.framesRun);
    ui::PaintedImageCache::Store();
    world.Clear();
    physics.reset();
    world.RemoveSystem(&audio);
    world.RemoveSystem(&startup);
    return exitCode;
}

}  // namespace

int AppMain(int argc, char** argv) {
    StartupReport::LaunchTime();
    Command command;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!ParseCommandLine(args, command, error)) {
        std::fprintf(stderr, "haulvane: %s\n", error.c_str());
        return 2;
    }
    const AppOptions& options = command.options;
    switch (command.kind) {
        case CommandKind::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case CommandKind::Version:
            std::puts("haulvane 0.1");
            return 0;
        default:
            break;
    }

    const std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDirectory() : options.dataDir;
    Application::persistentDataPath = dataDir;
    const std::optional<std::filesystem::path> contentDir =
        FindContentDir(options.contentDir, ExecutableDirectory(), error);
    if (!contentDir) {
        std::fprintf(stderr, "haulvane: %s\n", error.c_str());
        return 2;
    }
    Application::contentPath = *contentDir;

    if (command.kind == CommandKind::ContentCheck) {
        log::Init(spdlog::level::warn);
        return RunContentCheck(Application::contentPath, std::cout);
    }
    if (command.kind == CommandKind::HouseAds) {
        log::Init(spdlog::level::warn);
        return RunHouseAdsSubcommand(command.subcommandArgs, std::cout, std::cerr);
    }
    if (command.kind == CommandKind::Push) {
        log::Init(spdlog::level::warn);
        return RunPushSubcommand(dataDir, command.subcommandArgs, std::cout, std::cerr);
    }
    if (command.kind == CommandKind::Analytics) {
        AppOptions quiet = options;
        quiet.logLevel = "warn";
        SetUpLogging(quiet, dataDir, false);
        return RunAnalyticsSubcommand(dataDir, command.subcommandArgs, std::cout, std::cerr);
    }
    if (command.kind == CommandKind::Prefs) {
        // Quiet on stderr so scripts can read the output; errors still show.
        AppOptions quiet = options;
        quiet.logLevel = "warn";
        SetUpLogging(quiet, dataDir, false);
        return RunPrefsSubcommand(dataDir, command.subcommandArgs, std::cout, std::cerr);
    }

    SetUpLogging(options, dataDir, true);
    log::Info("Game content from {}", Application::contentPath.string());
    if (!command.cameraAt.empty()) return RunWorldPreview(options, command.cameraAt);
    if (command.trafficReportSeconds > 0.0)
        return RunTrafficReport(options, command.truckAt, command.trafficReportSeconds, std::cout);
    if (!options.screen.empty()) return RunScreenPreview(options);
    if (!options.demo.empty()) {
#ifdef HAULVANE_HAS_DEMOS
        return RunDemo(options);
#else
        log::Error("This build has no demo scenes");
        return 2;
#endif
    }
    return RunGame(options, dataDir);
}

}  // namespace hv::app
