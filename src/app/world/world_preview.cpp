/*
 * Sets up one map as a populated scene seen from a named camera point, runs it for a number of
 * frames and can save a screenshot. RunWorldPreview checks the map and camera point, creates the
 * platform, and lets BuildWorldPreview fill the world before the frames run. Inside that build the
 * order matters: physics, then map objects, then activation of the chosen root, then traffic,
 * which needs road colliders to stand on. The caller owns the returned physics world and clears
 * the scene before releasing it.
 */
#include "app/world/world_preview.h"

#include <iostream>

#include "app/game_loop.h"
#include "app/platform_factory.h"
#include "app/render_stats_report.h"
#include "app/screenshot.h"
#include "app/world/world_builder.h"
#include "controls/graphics_preset.h"
#include "core/content/content_loader.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "traffic/traffic_lane_manager.h"
#include "traffic/traffic_scene.h"

namespace hv::app {

std::unique_ptr<PhysicsWorld> BuildWorldPreview(World& world, const content::LoadedContent& loaded, int mapId,
                                                const content::CameraPointDef& point,
                                                std::optional<controls::GraphicsPreset> graphics) {
    // The index is not checked here, so callers must pass a mapId below loaded.maps.size(), as
    // RunWorldPreview does.
    const content::MapDef& map = loaded.maps[static_cast<std::size_t>(mapId)];
    RenderSettings::Reset();
    // Physics first: road colliders attach to it, and traffic finds the road surface with ray casts.
    std::unique_ptr<PhysicsWorld> physics = CreateGamePhysics(world, loaded.physicsLayers);
    const BuiltWorld built = BuildWorld(world, loaded);
    ApplyLighting(world, map.Lighting(point.lighting));
    // Map roots start inactive and colliders attach when enabled, so this has to come before any
    // vehicle is spawned.
    built.maps[static_cast<std::size_t>(mapId)].root->SetActive(true);
    controls::StartGraphics(nullptr, graphics);

    // The place as a player finds it: in traffic, with the cars measured from the camera.
    std::vector<MapTrafficData> lanes;
    // Lanes of every map go in, keeping the index equal to the map id that SetActiveMap receives.
    // They are copied because built.maps is read again below.
    for (const BuiltMap& m : built.maps) lanes.push_back(m.traffic);
    TrafficLaneManager& traffic = AddTrafficManager(world, loaded, std::move(lanes));
    traffic.SetActiveMap(mapId);
    // Spawning keeps away from the player; with no truck here, fill the roads in view first, then the rest.
    traffic.SetPlayerPosition(point.position + glm::vec3(1.0e6f, 0.0f, 0.0f));
    const MapTrafficData& mapLanes = built.maps[static_cast<std::size_t>(mapId)].traffic;
    for (int road = 0; road < static_cast<int>(mapLanes.roadData.size()); ++road) {
        const Road& r = mapLanes.roadData[static_cast<std::size_t>(road)];
        if (r.lanes.empty() || r.lanes.front().startLane == nullptr) continue;
        // Nearness is judged by the start of the road's first lane alone. A road that passes the
        // camera but starts 400 away is left to the second loop.
        if (glm::distance(r.lanes.front().startLane->position(), point.position) > 350.0f) continue;
        for (int tries = 0; tries < 6; ++tries) traffic.SpawnRandomTrafficVehicle(road, -1);
    }
    const int wanted = mapId == 0 ? 100 : 200;
    // The attempt limit ends the loop even when spawns keep failing: map 0 gets at most 2000 tries
    // for 100 vehicles, other maps 4000 for 200. Vehicles from the first loop count towards the
    // total.
    for (int attempt = 0; attempt < wanted * 20 && traffic.TotalAIVehicles() < wanted; ++attempt)
        traffic.SpawnRandomTrafficVehicle(-1, -1);
    // Traffic measures everything from the truck; here a stand-in sits on the camera point.
    GameObject& viewer = world.CreateObject("Preview Viewer");
    viewer.transform().SetPosition(point.position);
    traffic.SetActiveVehicle(&viewer.transform());

    GameObject& eye = world.CreateObject("Preview Camera");
    eye.SetTag("MainCamera");
    // The view direction is a difference of two points, so lookAt must not equal position.
    eye.transform().SetPositionAndRotation(point.position, LookRotation(point.lookAt - point.position));
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.nearClip = 0.3f;
    camera.farClip = 3000.0f;
    return physics;
}

int RunWorldPreview(const AppOptions& options, const std::string& cameraPoint) {
    content::ContentIssues issues;
    const std::filesystem::path dir =
        options.contentDir.empty() ? Application::contentPath : options.contentDir;
    const content::LoadedContent loaded = content::LoadContent(dir, issues);
    const int mapId = options.map < 0 ? 0 : options.map;
    // This also catches content that loaded no maps: with size 0, even the default map 0 is
    // rejected with code 2.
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
    std::unique_ptr<PhysicsWorld> physics =
        BuildWorldPreview(world, loaded, mapId, *point, controls::ParseGraphicsPreset(options.graphics));

    AppOptions run = options;
    if (!run.frames) run.frames = 60;  // a second for the traffic to settle into its lanes
    RunFrames(world, *platform.platform, run);
    int exitCode = 0;
    // A failed write only sets the exit code, so the statistics and the teardown below still run.
    if (!options.screenshot.empty()) {
        const std::string what =
            "Screenshot of map " + std::to_string(mapId) + " from \"" + cameraPoint + "\"";
        if (!WriteScreenshot(*platform.platform, options.screenshot, what)) exitCode = 1;
    }
    PrintRenderStats(options.renderStats, std::cout);
    // Objects go first, while the physics world their bodies and colliders are attached to still
    // exists. Left to scope exit, physics would be destroyed before world, since it is declared
    // later.
    world.Clear();
    physics.reset();
    return exitCode;
}

}  // namespace hv::app
