#pragma once
// What the picture tests draw with: a 320x180 offscreen window, the GL renderer on it in the test's
// World with no shadows and no fog, and a main camera clearing to a solid colour.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/sdl/sdl_platform.h"

namespace hv::test {

struct OffscreenGlScene {
    struct Options {
        bool gles = false;               // ask for a GLES 3.0 context instead of GL 3.3
        bool onlyThatFlavour = false;    // skip when the other flavour is all there is
        std::optional<int> msaaSamples;  // the settings' own when not given
        glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    };

    std::unique_ptr<sdl::SdlPlatform> platform;
    std::unique_ptr<gl::GlRenderer> renderer;
    Camera* camera = nullptr;

    // Why the scene cannot run on this machine (for GTEST_SKIP), or nothing when it runs.
    std::optional<std::string> Start(World& world, const Options& options) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        sdl::SdlPlatformOptions window;
        window.offscreen = true;
        window.vsync = false;
        window.fpsCap = 0;
        window.width = 320;
        window.height = 180;
        window.gles = options.gles;
        platform = sdl::SdlPlatform::Create(window);
        if (!platform) return "no OpenGL context here";
        if (options.onlyThatFlavour && platform->isGles() != options.gles)
            return std::string("no ") + (options.gles ? "GLES 3.0" : "GL 3.3") + " context here";
        RenderSettings::Reset();
        RenderSettings::Current().shadows = false;
        if (options.msaaSamples) RenderSettings::Current().msaaSamples = *options.msaaSamples;
        RenderSettings::Current().fogMode = RenderSettings::FogMode::Off;
        renderer = std::make_unique<gl::GlRenderer>(*platform);
        if (!renderer->Initialise()) return "the renderer cannot run on this context";
        world.AddSystem(renderer.get());
        GameObject& eye = world.CreateObject("camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColour;
        camera->backgroundColour = options.background;
        camera->farClip = 200.0f;
        return std::nullopt;
    }

    void Stop(World& world) {
        if (renderer) world.RemoveSystem(renderer.get());
        world.Clear();
        renderer.reset();
        RenderSettings::Reset();
    }
};

}  // namespace hv::test
