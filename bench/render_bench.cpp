// Draw calls and frame time for 1 000 traffic cars (body, cabin and four wheels each, so 6 000 mesh
// renderers) drawn offscreen by the OpenGL renderer, with the sun's shadow map and multisampling as in
// the game, and without them; and map 1's busiest views in traffic (its camera points) at 1280x720 with
// each graphics preset, reporting the renderer's statistics as counters. Skips when no GL context can be
// made (no display, no Mesa).
#include <benchmark/benchmark.h>

#if defined(HAULVANE_HAS_SDL) && defined(HAULVANE_HAS_GL)
#include <epoxy/gl.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"
#include "engine/sdl/sdl_platform.h"

#include "app/world/world_preview.h"
#include "core/content/content_loader.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_world.h"

namespace {

// The part is a child of the car, so its offset is in the car's own space and it follows the car.
void AddPart(hv::World& world, hv::Transform& car, const hv::MeshPtr& mesh, const hv::MaterialPtr& material,
             glm::vec3 at) {
    hv::GameObject& part = world.CreateObject("part", &car);
    part.transform().SetLocalPosition(at);
    part.AddComponent<hv::MeshRenderer>(mesh, material);
}

// Fills the world with a sun, ground, the cars and a camera. All cars share three meshes and three
// materials, created once here; giving each car its own would change what the draw call counters
// measure.
void BuildTraffic(hv::World& world, int cars) {
    using namespace hv;
    GameObject& sun = world.CreateObject("sun");
    // The right-hand rotation applies first: the light is tilted 40 degrees about X, then turned
    // 130 degrees about Y.
    sun.transform().SetLocalRotation(glm::angleAxis(glm::radians(130.0f), glm::vec3(0, 1, 0)) *
                                     glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
    Light& light = sun.AddComponent<Light>();
    light.type = Light::Type::Directional;
    light.castShadows = true;
    light.intensity = 1.9f;

    GameObject& ground = world.CreateObject("ground");
    ground.AddComponent<MeshRenderer>(meshes::Plane(2000, 2000), Material::Lit({0.35f, 0.45f, 0.25f, 1}));

    const MeshPtr body = meshes::Box({1.8f, 0.8f, 4.3f}), cabin = meshes::Box({1.6f, 0.75f, 2.2f});
    const MeshPtr wheel = meshes::Wheel(0.36f, 0.26f, 14);
    const MaterialPtr paint = Material::Lit({0.8f, 0.1f, 0.1f, 1}),
                      glass = Material::Lit({0.15f, 0.2f, 0.25f, 1});
    const MaterialPtr rubber = Material::Lit(glm::vec4(1.0f));
    // Ten lanes of a hundred cars ahead of the camera, 8 m apart: most are in view, the rest culled.
    for (int i = 0; i < cars; ++i) {
        GameObject& car = world.CreateObject("car");
        // Columns run from x = -16 to 15.5. The integer division i / 10 picks the row, so 1000
        // cars reach from z = 5 to 797.
        car.transform().SetLocalPosition({(i % 10) * 3.5f - 16.0f, 0.0f, (i / 10) * 8.0f + 5.0f});
        AddPart(world, car.transform(), body, paint, {0, 0.75f, 0});
        AddPart(world, car.transform(), cabin, glass, {0, 1.55f, -0.25f});
        // Four wheels, one for each pairing of side and axle. Their height equals the 0.36 radius,
        // so they stand on the ground.
        for (float x : {-0.82f, 0.82f})
            for (float z : {-1.35f, 1.35f}) AddPart(world, car.transform(), wheel, rubber, {x, 0.36f, z});
    }
    GameObject& cam = world.CreateObject("camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0.0f, 12.0f, -20.0f});
    // Looks down about 19 degrees; from 12 m up, the middle of the view meets the ground near z =
    // 14, among the first rows.
    cam.transform().SetLocalRotation(LookRotation({0.0f, -0.35f, 1.0f}));
    Camera& camera = cam.AddComponent<Camera>();
    // The last row is about 817 m from the camera, so the far plane cuts off no car; culling comes
    // from the sides of the view.
    camera.farClip = 1500.0f;
}

void BM_Render1000Cars(benchmark::State& state) {
    const bool gameLook = state.range(0) != 0;
    hv::sdl::SdlPlatformOptions options;
    options.offscreen = true;
    // Vsync and the frame cap are both off, as either would put waiting time into the measured
    // frame.
    options.vsync = false;
    options.fpsCap = 0;
    auto platform = hv::sdl::SdlPlatform::Create(options);
    if (!platform) {
        state.SkipWithError("no OpenGL context could be made");
        return;
    }
    // These settings are shared by the whole process. Starting from the defaults keeps an earlier
    // benchmark's choices out of this run, and the reset at the end does the same for the next
    // one.
    hv::RenderSettings::Reset();
    hv::RenderSettings::Current().shadows = gameLook;
    hv::RenderSettings::Current().msaaSamples = gameLook ? 4 : 0;
    {
        // Uses the platform by reference, so it has to be destroyed first; the inner block sees to
        // that.
        hv::gl::GlRenderer renderer(*platform);
        if (!renderer.Initialise()) {
            state.SkipWithError("the OpenGL renderer could not start");
            return;
        }
        hv::World world;
        world.AddSystem(&renderer);
        BuildTraffic(world, 1000);
        world.Frame(1.0 / 60.0);  // uploads meshes
        for (auto _ : state) {
            world.Frame(1.0 / 60.0);
            platform->Present();
            glFinish();  // count the GPU's part of the frame too
        }
        // Read once after the loop, so the counters are a snapshot and not an average over the
        // iterations.
        const hv::RenderStats& stats = hv::RenderStats::Last();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
        state.counters["instances_drawn"] = stats.instancesDrawn;
        state.counters["instances_culled"] = stats.instancesCulled;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["renderer_cpu_ms"] = stats.cpuMilliseconds;
        // The world was given the address of a local renderer, so it is detached while both are
        // alive.
        world.RemoveSystem(&renderer);
        world.Clear();
    }
    hv::RenderSettings::Reset();
}
BENCHMARK(BM_Render1000Cars)
    ->ArgName("shadows_msaa")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Loaded on first use and kept for the later views and presets, outside the timed loops. The
// issues list is dropped here; a map or camera point that failed to load shows up as the caller's
// null check.
const hv::content::LoadedContent& Content() {
    static const hv::content::LoadedContent content = [] {
        hv::content::ContentIssues issues;
        return hv::content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    }();
    return content;
}

// One camera point of map 1 in traffic: frames drawn and shown, the GPU's part included.
void BM_RenderMapOneView(benchmark::State& state, const char* view) {
    // Arg 1 runs the High preset, arg 0 the Low one.
    const auto preset =
        state.range(0) != 0 ? hv::controls::GraphicsPreset::High : hv::controls::GraphicsPreset::Low;
    const hv::content::LoadedContent& content = Content();
    // Map 1 is index 1, so at least two entries are needed; the size is tested before indexing.
    const hv::content::CameraPointDef* point =
        content.maps.size() > 1 ? content.maps[1].FindCamera(view) : nullptr;
    if (point == nullptr) {
        state.SkipWithError("map 1 or its camera point is missing from the content");
        return;
    }
    hv::sdl::SdlPlatformOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.fpsCap = 0;
    options.width = 1280;
    options.height = 720;
    auto platform = hv::sdl::SdlPlatform::Create(options);
    if (!platform) {
        state.SkipWithError("no OpenGL context could be made");
        return;
    }
    {
        hv::gl::GlRenderer renderer(*platform);
        if (!renderer.Initialise()) {
            state.SkipWithError("the OpenGL renderer could not start");
            return;
        }
        hv::World world;
        hv::InputState input;
        // Registers input as the current InputState until the block ends, which covers the world's
        // set-up, its frames and Clear.
        hv::ScopedInstance<hv::InputState> inputScope(&input);
        world.AddSystem(&renderer);
        // The preview fills the world and hands back the physics world, which the caller owns and
        // must keep alive until the world has been cleared.
        std::unique_ptr<hv::PhysicsWorld> physics =
            hv::app::BuildWorldPreview(world, content, 1, *point, preset);
        for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60.0);  // the traffic settles into its lanes
        for (auto _ : state) {
            world.Frame(1.0 / 60.0);
            platform->Present();
            glFinish();
        }
        // Traffic keeps moving during the loop, so these figures describe one moment of the view
        // and can differ slightly with the number of iterations.
        const hv::RenderStats& stats = hv::RenderStats::Last();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
        state.counters["ui_draw_calls"] = stats.uiDrawCalls;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["instances"] = stats.instancesDrawn;
        state.counters["renderer_cpu_ms"] = stats.cpuMilliseconds;
        // A rate counter divides by elapsed time, which is wall time here because of UseRealTime:
        // 240 iterations in 4 s give 60.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        world.RemoveSystem(&renderer);
        // Clear the objects before freeing the physics world they use.
        world.Clear();
        physics.reset();
    }
    hv::RenderSettings::Reset();
}
// The second argument becomes part of the benchmark's name, the string is the camera point looked
// up in the map. Process CPU time also counts the work of other threads, such as a software
// renderer's, which the main thread's time would miss.
BENCHMARK_CAPTURE(BM_RenderMapOneView, downtown, "downtown")
    ->ArgName("high")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);
// The name is pasted into an identifier and cannot hold the hyphen; the string must match the
// content's spelling exactly or the run is skipped.
BENCHMARK_CAPTURE(BM_RenderMapOneView, ring_road, "ring-road")
    ->ArgName("high")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);
// Each arg builds its own platform, renderer and world, so the High run leaves no scene behind for
// the Low one.
BENCHMARK_CAPTURE(BM_RenderMapOneView, yard, "yard")
    ->ArgName("high")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

}  // namespace
#endif
