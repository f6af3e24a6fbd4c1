/*
 * Builds a small world of coloured boxes, a wall, a sun and two cameras with the same view, runs
 * it for the requested frames and saves a screenshot if asked. One camera renders into a texture,
 * and CornerPicture puts that texture's id into the interface draw list on each update, so one
 * image shows both paths. Render settings are global, so they are reset before the scene is built.
 */
#include "app/demos/axes_demo.h"

#include <glm/gtc/quaternion.hpp>

#include "app/game_loop.h"
#include "app/platform_factory.h"
#include "app/screenshot.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/ui_frame.h"

namespace hv::app {
namespace {

MaterialPtr Flat(glm::vec4 colour) {
    auto m = Material::Lit(colour);
    // Lighting and fog would shift the colour, and a fixed picture needs it as given.
    m->unlit = true;
    m->fog = false;
    return m;
}

GameObject& Box(World& world, glm::vec3 at, const MaterialPtr& material) {
    GameObject& o = world.CreateObject("box");
    o.transform().SetLocalPosition(at);
    o.AddComponent<MeshRenderer>(meshes::Box({2, 2, 2}), material);
    return o;
}

// Puts the render texture in the top-left corner through the interface's draw list.
class CornerPicture : public Component {
public:
    std::uint32_t texture = 0;
    void LateUpdate() override {
        UiFrame* frame = UiFrame::Instance();
        if (frame == nullptr) return;
        UiDrawList& list = frame->drawList;
        // Clear comes first because the command below is appended, not assigned.
        list.Clear();
        const std::uint32_t white = 0xFFFFFFFFu;
        // Four corners of a 256 by 144 rectangle, one unit per texel of the render texture, shared
        // by two triangles through six indices.
        list.vertices = {{{0, 0}, {0, 0}, white},
                         {{256, 0}, {1, 0}, white},
                         {{256, 144}, {1, 1}, white},
                         {{0, 144}, {0, 1}, white}};
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands.push_back({texture, 0, 6, {0, 0, 1e9f, 1e9f}});
    }
};

}  // namespace

int RunAxesDemo(const AppOptions& options) {
    World world;
    PlatformBundle platform = CreatePlatform(options, world);
    RenderSettings::Current() = RenderSettings{};
    RenderSettings::Current().fogMode = RenderSettings::FogMode::Off;
    RenderSettings::Current().shadowStrength = 1.0f;

    Box(world, {4, 0, 12}, Flat({1, 0, 0, 1}));
    Box(world, {0, 4, 12}, Flat({0, 1, 0, 1}));
    Box(world, {-4, 0, 12}, Flat({0, 0, 1, 1}));
    Box(world, {0, -4, 12}, Flat({1, 1, 1, 1}));
    // Mirrored (negative scale): its faces wind the other way, and must still face the camera lit.
    Box(world, {0, 0, 20}, Material::Lit({0.5f, 0.5f, 0.5f, 1})).transform().SetLocalScale({-1, 1, 1});
    GameObject& wall = world.CreateObject("wall");
    wall.transform().SetLocalPosition({0, 0, 30});
    wall.transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));  // faces -Z
    auto wallPaint = Material::Lit({0.5f, 0.5f, 0.5f, 1});
    wallPaint->specular = 0.0f;
    wall.AddComponent<MeshRenderer>(meshes::Plane(80, 80), wallPaint);

    GameObject& sun = world.CreateObject("sun");
    // The light moves 0.3 to the right per unit of depth. From the grey box at z = 20 to the wall
    // at z = 30 that is 10 × 0.3 = 3 units, which puts the shadow's centre near x = 3.
    sun.transform().SetLocalRotation(LookRotation({0.3f, 0.0f, 1.0f}));
    Light& light = sun.AddComponent<Light>();
    light.type = Light::Type::Directional;
    light.castShadows = true;
    light.intensity = 1.2f;

    const auto picture = std::make_shared<RenderTexture>(256, 144);
    for (bool toTexture : {false, true}) {
        GameObject& o = world.CreateObject(toTexture ? "texture camera" : "camera");
        if (!toTexture) o.SetTag("MainCamera");
        Camera& c = o.AddComponent<Camera>();
        c.fieldOfView = 60.0f;
        c.clearFlags = Camera::ClearFlags::SolidColour;
        c.backgroundColour = {0.1f, 0.1f, 0.1f, 1.0f};
        if (toTexture) {
            c.targetTexture = picture;
            c.depth = -1.0f;
        }
    }
    world.CreateObject("corner picture").AddComponent<CornerPicture>().texture = picture->textureId();

    const LoopResult result = RunFrames(world, *platform.platform, options);
    log::Info("axes demo: {} frames", result.framesRun);
    int exitCode = 0;
    if (!options.screenshot.empty() && !WriteScreenshot(*platform.platform, options.screenshot)) exitCode = 1;
    // Locals are destroyed in reverse order, so the platform goes before the world. Clearing here
    // empties the world while the platform still exists.
    world.Clear();
    return exitCode;
}

}  // namespace hv::app
