/*
 * Opens an SDL window with an OpenGL context and does the platform's work for each frame. Create
 * starts SDL video, tries both kinds of context and sets vsync; PumpEvents passes events to the
 * listeners and turns some into pause, focus and quit signals; Present swaps the buffers and then
 * holds the frame rate to the cap. Platforms share a count of video users, and the last one
 * destroyed shuts SDL video down.
 */
#include "engine/sdl/sdl_platform.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/sdl/sdl_event_hub.h"

namespace hv::sdl {
namespace {

bool EnvironmentAsksOffscreen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

void SetContextAttributes(bool gles) {
    // GL attributes persist between windows, so the reset keeps settings of an earlier attempt out
    // of this one.
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own multisampled targets; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// Reads the real clock even when Now() runs on fixed steps, so frame pacing does not depend on the
// simulated time.
double WallSeconds(std::uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// SDL is initialised once per process for video; platforms may come and go (tests, benchmarks).
int g_videoUsers = 0;

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformOptions& options, std::string* error) {
    const auto fail = [&](std::string message) -> std::unique_ptr<SdlPlatform> {
        log::Warn("SDL platform: {}", message);
        if (error != nullptr) *error = std::move(message);
        return nullptr;
    };
    const bool offscreen = options.offscreen || EnvironmentAsksOffscreen();
    // The driver is chosen when video starts, so only the first user sets these hints; a later
    // platform shares the driver already running.
    if (g_videoUsers == 0) {
        if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Let the desktop keep compositing and do not minimise on focus loss in fullscreen.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return fail(std::string("SDL video could not start: ") + SDL_GetError());
    }
    // Counted before the object exists because its destructor takes the count down again, also
    // when no context can be made below.
    ++g_videoUsers;

    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    // The running driver is asked as well, since an earlier platform may have started video
    // offscreen.
    p->offscreen_ = offscreen || std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "",
                                             "offscreen") == 0;
    p->fixedClock_ = options.fixedClock;
    p->fixedDelta_ = options.fixedDelta;
    p->fpsCap_ = options.fpsCap;
    p->startCounter_ = SDL_GetPerformanceCounter();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!p->offscreen_) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !p->offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Desktop 3.3 core first (or ES when asked); the other kind as a fallback.
    for (bool gles : {options.gles, !options.gles}) {
        // Must come before the window is created, as SDL uses the attributes to choose its pixel
        // format. For the same reason each attempt makes a new window.
        SetContextAttributes(gles);
        p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(options.width, 1), std::max(options.height, 1), flags);
        if (p->window_ == nullptr) continue;
        p->context_ = SDL_GL_CreateContext(p->window_);
        if (p->context_ != nullptr) {
            p->gles_ = gles;
            break;
        }
        log::Warn("SDL platform: no {} context: {}", gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                  SDL_GetError());
        SDL_DestroyWindow(p->window_);
        p->window_ = nullptr;
    }
    if (p->window_ == nullptr || p->context_ == nullptr) {
        // The message is built before the reset, because the teardown makes further SDL calls that
        // could replace the error text.
        std::string message = std::string("no OpenGL context: ") + SDL_GetError();
        p.reset();  // the destructor releases the video subsystem
        return fail(message);
    }
    SDL_GL_MakeCurrent(p->window_, p->context_);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    p->SetVsync(options.vsync && !p->offscreen_);
    if (!Application::allowScreenSleep) SDL_DisableScreenSaver();
    const glm::ivec2 size = p->DrawableSize();
    log::Info("SDL platform: {} window {}x{} (drawable {}x{}) on the '{}' video driver",
              p->gles_ ? "GLES" : "GL", options.width, options.height, size.x, size.y,
              SDL_GetCurrentVideoDriver());
    return p;
}

SdlPlatform::~SdlPlatform() {
    // The context goes before its window. Either can be null when Create gave up.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (--g_videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Empties the event queue and returns false once a quit was asked for. paused_ and hasFocus_
// filter repeats, so the world hears only of changes.
bool SdlPlatform::PumpEvents(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // Listeners see each event before the platform acts on it, including events of other
        // windows.
        DispatchEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                // The frame loop sends OnApplicationQuit once it stops.
                quitRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == SDL_GetWindowID(window_)) HandleWindowEvent(e.window, world);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Minimising sets the same flag, so going to the background after it sends no
                // second pause.
                if (!paused_) {
                    paused_ = true;
                    world.SendApplicationPause(true);
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (paused_) {
                    paused_ = false;
                    world.SendApplicationPause(false);
                }
                break;
            case SDL_KEYDOWN:
                // F11 or Alt+Enter; key repeats are ignored, otherwise holding the keys would flip
                // the mode again and again.
                if (e.key.repeat == 0 &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                      (e.key.keysym.mod & KMOD_ALT))))
                    ToggleFullscreen();
                break;
            default:
                break;
        }
    }
    // Checked on every pump because allowScreenSleep can change after Create.
    if (!Application::allowScreenSleep && SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
    return !quitRequested_;
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e, World& world) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!hasFocus_) {
                hasFocus_ = true;
                world.SendApplicationFocus(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (hasFocus_) {
                hasFocus_ = false;
                world.SendApplicationFocus(false);
            }
            break;
        // A minimised window is the desktop's "app in the background".
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!paused_) {
                paused_ = true;
                world.SendApplicationPause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so this ends the pause too.
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (paused_) {
                paused_ = false;
                world.SendApplicationPause(false);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            break;
        default:
            break;  // size changes are read from DrawableSize() by the renderer each frame
    }
}

double SdlPlatform::Now() {
    // Each call moves the fixed clock on by one step: with a delta of 0.02 the readings go 0.02,
    // 0.04, 0.06. An extra call therefore shifts the time that later callers see.
    if (fixedClock_) return static_cast<double>(clockTicks_++) * fixedDelta_;
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::WaitForFrameCap() {
    // A positive targetFrameRate wins over the cap given at creation.
    const int cap = Application::targetFrameRate > 0 ? Application::targetFrameRate : fpsCap_;
    if (offscreen_ || cap <= 0) {
        // Kept up to date without a cap too, so that a cap switched on later measures from the
        // latest frame.
        lastPresent_ = WallSeconds(startCounter_);
        return;
    }
    const double frame = 1.0 / cap;
    double now = WallSeconds(startCounter_);
    if (lastPresent_ >= 0.0) {
        // With a cap of 50 a frame lasts 0.020 s. If the last one was at 1.000 and it is now
        // 1.005, due is 1.020: the sleep takes 0.0135 s, to about 1.0185, and the loop yields for
        // the rest. Storing due instead of the slightly later real time keeps small overshoots
        // from adding up.
        const double due = lastPresent_ + frame;
        // Sleep most of the way, then spin the last millisecond: sleeps overshoot.
        if (due - now > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(due - now - 0.0015));
        while ((now = WallSeconds(startCounter_)) < due) std::this_thread::yield();
        // A long stall does not make the next frames rush to catch up.
        lastPresent_ = now - due > frame ? now : due;
    } else {
        // A negative lastPresent_ gives nothing to measure from, so this frame is not held back.
        lastPresent_ = now;
    }
}

void SdlPlatform::Present() {
    SDL_GL_SwapWindow(window_);
    ++framesPresented_;
    WaitForFrameCap();
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& file) {
    if (capture_ == nullptr) return false;
    // Makes this window's context current first, since the capture may need GL to read the frame.
    SDL_GL_MakeCurrent(window_, context_);
    Image image;
    if (!capture_->CaptureLastFrame(image)) return false;
    return SavePng(file, image);
}

glm::ivec2 SdlPlatform::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // At least 1 each way, so an aspect ratio can be computed without dividing by zero.
    return {std::max(w, 1), std::max(h, 1)};
}

float SdlPlatform::PixelsPerPoint() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A window 800 points wide with 1600 drawable pixels gives 2. Only the width is compared, and
    // a width of 0 gives 1.
    return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

float SdlPlatform::DisplayDpi() const {
    // Offscreen there is no display: the nominal density, as on the headless platform. A real display
    // that does not tell answers 0, and the game falls back.
    if (offscreen_) return 160.0f;
    // Having no window becomes -1, the same path as a display SDL cannot find.
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : -1;
    float diagonal = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal;
}

void SdlPlatform::SetFullscreen(bool fullscreen) {
    if (offscreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::Warn("SDL platform: fullscreen switch failed: {}", SDL_GetError());
}

bool SdlPlatform::IsFullscreen() const {
    // The desktop fullscreen flag contains this bit, so the test holds for both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::SetVsync(bool vsync) {
    // Adaptive vsync first (tears rather than stutters when a frame is late), then plain vsync.
    if (vsync) {
        // SDL returns non-zero when the driver does not support adaptive vsync, and only then is
        // the plain interval set.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

}  // namespace hv::sdl
