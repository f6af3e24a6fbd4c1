#include "app/world/world_preview.h"

#include "app/game_loop.h"
#include "app/platform_factory.h"
#include "app/world/world_builder.h"
#include "core/content/content_loader.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"

namespace hv::app {

int RunWorldPreview(const AppOptions& options, const std::string& cameraPoint) {
    content::ContentIssues issues;
    const std::filesystem::path dir =
        options.contentDir.empty() ? Application::contentPath : options.contentDir;
    const content::LoadedContent loaded = content::LoadContent(dir, issues);
    const int mapId = options.map < 0 ? 0 : options.map;
    if (static_cast<std::size_t>(mapId) >= loaded.maps.size()) {
        log::Error("world preview: map {} does not exist ({} maps loaded from {})", mapId, loaded.maps.size(),
                   dir.string());
        return 2;
    }
    const content::MapDef& map = loaded.maps[static_cast<std::size_t>(mapId)];
    const content::CameraPointDef* point = map.FindCamera(cameraPoint);
    if (point == nullptr) {
        std::string names;
        for (const auto& c : map.cameraPoints) names += " " + c.name;
        log::Error("world preview: map {} has no camera point \"{}\"; it has:{}", mapId, cameraPoint, names);
        return 2;
    }

    World world;
    InputState input;
    ScopedInstance<InputState> inputInstance(&input);
    PlatformBundle platform = CreatePlatform(options, world);
    RenderSettings::Reset();
    const BuiltWorld built = BuildWorld(world, loaded);
    ApplyLighting(world, map.Lighting(point->lighting));
    built.maps[static_cast<std::size_t>(mapId)].root->SetActive(true);

    GameObject& eye = world.CreateObject("Preview Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPositionAndRotation(point->position, LookRotation(point->lookAt - point->position));
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.nearClip = 0.3f;
    camera.farClip = 3000.0f;

    AppOptions run = options;
    if (!run.frames) run.frames = 3;
    RunFrames(world, *platform.platform, run);
    int exitCode = 0;
    if (!options.screenshot.empty()) {
        if (platform.platform->SaveScreenshot(options.screenshot)) {
            log::Info("Screenshot of map {} from \"{}\" written to {}", mapId, cameraPoint,
                      options.screenshot.string());
        } else {
            log::Error("No screenshot: nothing was rendered (is the renderer off?)");
            exitCode = 1;
        }
    }
    world.Clear();
    return exitCode;
}

}  // namespace hv::app
