#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/platform/platform.h"
#include "engine/render/render_surface.h"

namespace hv::sdl {

struct SdlPlatformOptions {
    std::string title = "Haulvane Simulator";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Frames per second Present() waits for (Application::targetFrameRate is read each frame and wins
    // when it is set); 0 or less: no cap. Never applied offscreen.
    int fpsCap = 60;
    // SDL's "offscreen" video driver: a GL context without any display (CI, screenshots). Also chosen
    // when SDL_VIDEODRIVER=offscreen is set in the environment.
    bool offscreen = false;
    // Now() advances by fixedDelta per call instead of following the wall clock (repeatable runs).
    bool fixedClock = false;
    double fixedDelta = 1.0 / 60.0;
    // Ask for an OpenGL ES 3.0 context instead of desktop 3.3 core (tests of the ES shader path).
    bool gles = false;
};

// The SDL2 platform: one window with an OpenGL context (3.3 core, or ES 3.0), the event pump, frame pacing
// and presenting. Every SDL event is handed to hv::sdl::DispatchEvent (the input devices and developer
// UI listen there); the window's own events become focus and pause notifications for the World.
// Keys: F11 or Alt+Enter toggle fullscreen.
class SdlPlatform : public Platform, public RenderSurface {
public:
    // Null (with `error` filled) when SDL or the GL context cannot be brought up.
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformOptions& options,
                                               std::string* error = nullptr);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    const char* PlatformName() const override { return offscreen_ ? "sdl-offscreen" : "sdl"; }
    // Offscreen counts as headless: nobody watches, so nothing waits for the wall clock.
    bool IsHeadless() const override { return offscreen_; }
    bool PumpEvents(World& world) override;
    double Now() override;
    void Present() override;
    bool SaveScreenshot(const std::filesystem::path& file) override;
    bool CanSaveScreenshots() const override { return capture_ != nullptr; }
    float DisplayDpi() const override;

    glm::ivec2 DrawableSize() const override;
    float PixelsPerPoint() const override;

    // Where SaveScreenshot gets its picture (the renderer). Null: no screenshots.
    void SetFrameCapture(FrameCapture* capture) { capture_ = capture; }
    SDL_Window* window() const { return window_; }
    SDL_GLContext glContext() const { return context_; }
    bool isGles() const { return gles_; }

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    void SetVsync(bool vsync);
    void RequestQuit() { quitRequested_ = true; }
    std::uint64_t framesPresented() const { return framesPresented_; }

private:
    SdlPlatform() = default;
    void HandleWindowEvent(const SDL_WindowEvent& e, World& world);
    void WaitForFrameCap();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool offscreen_ = false;
    bool gles_ = false;
    bool fixedClock_ = false;
    double fixedDelta_ = 1.0 / 60.0;
    int fpsCap_ = 60;
    bool quitRequested_ = false;
    bool hasFocus_ = true;
    bool paused_ = false;
    std::uint64_t clockTicks_ = 0;
    std::uint64_t startCounter_ = 0;
    double lastPresent_ = -1.0;
    std::uint64_t framesPresented_ = 0;
    FrameCapture* capture_ = nullptr;
};

}  // namespace hv::sdl
