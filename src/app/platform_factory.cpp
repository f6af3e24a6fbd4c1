/*
 * Chooses what a run draws on and which optional services it gets, from the options, the
 * environment and the libraries compiled in. CreatePlatform tries an SDL and OpenGL platform when
 * a picture is wanted and falls back to the headless one if that cannot be made. Every system
 * created on the way is registered with the world and owned by the returned bundle, so the bundle
 * has to be kept for as long as the world runs. The service makers at the end return null where
 * the build lacks the library.
 */
#include "app/platform_factory.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/devtools/dev_tools.h"
#include "engine/headless/headless_platform.h"
#include "engine/render/headless_render_system.h"

#if defined(HAULVANE_HAS_SDL) && defined(HAULVANE_HAS_GL)
#include "engine/gl/gl_renderer.h"
#include "engine/sdl/sdl_platform.h"
#endif
#if defined(HAULVANE_HAS_IMGUI)
#include "engine/imgui/imgui_dev_tools.h"
#endif
#if defined(HAULVANE_HAS_DBUS)
#include "engine/dbus/dbus_notification_service.h"
#endif
#if defined(HAULVANE_HAS_CURL)
#include "engine/curl/curl_http_client.h"
#endif

namespace hv::app {
namespace {

// The world gets the bare pointer and the bundle the ownership. Moving the unique_ptr does not
// move the system, so the registered address stays valid.
void Attach(PlatformBundle& bundle, World& world, std::unique_ptr<EngineSystem> system) {
    world.AddSystem(system.get());
    bundle.systems.push_back(std::move(system));
}

void UseHeadless(PlatformBundle& bundle, const AppOptions& options, World& world) {
    bundle.platform = std::make_unique<HeadlessPlatform>(options.fixedDt);
    Attach(bundle, world, std::make_unique<HeadlessRenderSystem>(glm::ivec2(options.width, options.height)));
}

#if defined(HAULVANE_HAS_SDL) && defined(HAULVANE_HAS_GL)
// True only when neither X11 nor Wayland names a display; a variable that is set but empty counts
// as unset. A non-empty SDL_VIDEODRIVER always gives false.
bool NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && *driver != '\0') return false;  // the caller chose a driver
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
}

// Changes the bundle only once both the platform and the renderer work. On false it is still
// empty, so the caller can fill it with the headless pair.
bool TryWindowed(PlatformBundle& bundle, const AppOptions& options, World& world) {
    sdl::SdlPlatformOptions so;
    so.width = options.width;
    so.height = options.height;
    so.fullscreen = options.fullscreen;
    so.vsync = options.vsync;
    so.fpsCap = options.fpsCap;
    // Headless screenshots and demos draw offscreen on the headless fixed clock.
    so.offscreen = options.headless;
    so.fixedClock = options.headless;
    so.fixedDelta = options.fixedDt;
    // HAULVANE_GLES=1 asks for an OpenGL ES 3.0 context (checks the shaders' ES path on the desktop).
    if (const char* gles = std::getenv("HAULVANE_GLES"); gles != nullptr && *gles == '1') so.gles = true;
    // The clock is left as set above: a windowed run without a display draws offscreen but does
    // not switch to the fixed clock.
    if (!so.offscreen && NoDisplay()) {
        log::Warn("No display found; drawing offscreen");
        so.offscreen = true;
    }
    auto platform = sdl::SdlPlatform::Create(so);
    if (!platform) return false;
    auto renderer = std::make_unique<gl::GlRenderer>(*platform);
    if (!renderer->Initialise()) return false;  // the platform goes with it
    platform->SetFrameCapture(renderer.get());
    // References are taken before the moves below empty the two pointers; the developer tools need
    // both objects afterwards.
    gl::GlRenderer& rendererRef = *renderer;
    sdl::SdlPlatform& platformRef = *platform;
    bundle.platform = std::move(platform);
    // The renderer is attached before the developer tools, which are built on it; the bundle's
    // newest-first teardown then removes the tools first.
    Attach(bundle, world, std::move(renderer));
#if defined(HAULVANE_HAS_IMGUI)
    Attach(bundle, world, std::make_unique<imgui::ImGuiDevTools>(platformRef, rendererRef));
    // HAULVANE_DEVTOOLS=1 opens the developer tools from the start (also offscreen, for screenshots).
    if (const char* devtools = std::getenv("HAULVANE_DEVTOOLS"); devtools != nullptr && *devtools == '1') {
        DevTools::SetOpen(true);
        for (auto& entry : DevTools::Entries()) entry.visible = true;
    }
#else
    (void)rendererRef;
    (void)platformRef;
#endif
    return true;
}
#endif

}  // namespace

// Done by hand because a vector does not promise the order in which it destroys its elements.
// Later systems may refer to earlier ones, and the renderer refers to the platform, which
// therefore goes last.
PlatformBundle::~PlatformBundle() {
    while (!systems.empty()) systems.pop_back();  // newest first
    platform.reset();
}

PlatformBundle CreatePlatform(const AppOptions& options, World& world) {
    PlatformBundle bundle;
    // Headless runs draw only when they must produce a picture (a screenshot, a demo scene, the
    // autopilot's pictures) or measure one (--render-stats).
    const bool wantPicture = !options.headless || !options.screenshot.empty() || !options.demo.empty() ||
                             !options.autoplayShots.empty() || options.renderStats;
    // --no-render wins over any request for a picture. Otherwise `--headless` with a screenshot
    // goes on to TryWindowed and draws offscreen, while plain `--headless` stops here.
    if (options.noRender || !wantPicture) {
        UseHeadless(bundle, options, world);
        return bundle;
    }
#if defined(HAULVANE_HAS_SDL) && defined(HAULVANE_HAS_GL)
    if (TryWindowed(bundle, options, world)) return bundle;
    log::Warn("No OpenGL context could be made; running headless without pictures");
#else
    log::Warn("This build has no renderer; running headless without pictures");
#endif
    UseHeadless(bundle, options, world);
    return bundle;
}

// Null can also come from a build that has D-Bus, so callers must check the result in every build.
std::unique_ptr<NotificationService> ConnectNotificationService() {
#if defined(HAULVANE_HAS_DBUS)
    return dbus::DbusNotificationService::Connect();
#else
    return nullptr;
#endif
}

std::unique_ptr<HttpClient> MakeHttpClient(const HttpClientSettings& settings) {
#if defined(HAULVANE_HAS_CURL)
    return std::make_unique<CurlHttpClient>(settings);
#else
    // Marks the parameter as used, which keeps builds without libcurl free of an unused-parameter
    // warning.
    static_cast<void>(settings);
    return nullptr;
#endif
}

}  // namespace hv::app
