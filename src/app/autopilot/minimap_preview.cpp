#include "app/autopilot/minimap_preview.h"

#include "app/autopilot/delivery_scene.h"
#include "app/game_loop.h"
#include "app/platform_factory.h"
#include "core/content/content_loader.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/missions/missions_manager.h"
#include "driving/yard/trailer_data.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_system.h"

namespace hv::app {
namespace {

// Stands in for the truck roster: one truck object and nothing coupled.
class PreviewRoster : public core::VehicleManagerSeam, public core::VehicleSeam {
public:
    // Not owned; null until RunMinimapPreview points it at the truck object, before the first
    // frame runs.
    Transform* truck = nullptr;
    bool LinkingUnlinkingDisabled() const override { return false; }
    void SetLinkingUnlinkingDisabled(bool) override {}
    // One object plays both parts: the roster lists itself as its only vehicle.
    std::vector<core::VehicleSeam*> Vehicles() override { return {this}; }
    core::VehicleSeam* GetActiveVehicle() override { return this; }
    void HideAllVehicles() override {}
    void SpawnVehicle(core::VehicleSeam&, const glm::vec3&, const glm::quat&) override {}
    void SaveDriveDistance() override {}
    void FlipVehicle() override {}
    void ToggleSpecialAction() override {}
    void UnlinkTrailer() override {}
    Routine ResetTrailer(bool, core::VehicleSeam*) override { co_return; }
    void RespawnTrailerItems(core::VehicleSeam*) override {}
    void DestroyJoint(core::VehicleSeam&) override {}
    double TotalDriveDistanceSession() const override { return 0; }
    double TotalDriveDistance() const override { return 0; }
    Transform* VehicleTransform() override { return truck; }
    // Without a body there is no speed to read; TruckSpeed, for one, then returns 0.
    core::RigidBodySeam* Body() override { return nullptr; }
    bool HasHandler() const override { return false; }
    void ResetVehicle() override {}
    std::vector<core::Bounds> AllChildBoxColliders() const override { return {}; }
    void SetContainerActive(bool) override {}
    Transform* Camera3rdPersonTransform() override { return truck; }
    core::TrailerControlSeam* TrailerControl() override { return nullptr; }
};

}  // namespace

int RunMinimapPreview(const AppOptions& options) {
    content::ContentIssues issues;
    const std::filesystem::path dir =
        options.contentDir.empty() ? Application::contentPath : options.contentDir;
    const content::LoadedContent loaded = content::LoadContent(dir, issues);
    // A negative number means no choice and becomes 0. With two maps loaded, 0 and 1 pass and 2 is
    // refused below.
    const int mapId = options.map < 0 ? 0 : options.map;
    if (static_cast<std::size_t>(mapId) >= loaded.maps.size()) {
        log::Error("minimap preview: map {} does not exist", mapId);
        return 2;
    }
    const content::MapDef& map = loaded.maps[static_cast<std::size_t>(mapId)];

    World world;
    InputState input;
    ScopedInstance<InputState> inputInstance(&input);
    PlatformBundle platform = CreatePlatform(options, world);
    ui::UiSystem interface;
    // The world keeps using this local, which is destroyed before the world because locals go in
    // reverse order; hence the RemoveSystem call at the end.
    world.AddSystem(&interface);
    RenderSettings::Reset();
    const BuiltWorld built = BuildWorld(world, loaded);
    ApplyLighting(world, map.Lighting(""));
    // The index was checked against loaded.maps, so BuildWorld must keep built.maps in the same
    // order.
    built.maps[static_cast<std::size_t>(mapId)].root->SetActive(true);

    PreviewRoster roster;
    ScopedInstance<core::VehicleManagerSeam> rosterInstance(&roster);
    GameObject& truck = world.CreateObject("Preview Truck");
    // Leaving the yard on the spawn heading.
    truck.transform().SetPositionAndRotation(map.spawn.position,
                                             Transform::EulerToQuat({0.0f, map.spawn.yaw, 0.0f}));
    roster.truck = &truck.transform();

    GameObject& eye = world.CreateObject("Preview Camera");
    eye.SetTag("MainCamera");
    // With yaw 0 (nose along +Z) and a spawn at the origin the eye sits at (0, 7, -18).
    const glm::vec3 behind = map.spawn.position - truck.transform().forward() * 18.0f + glm::vec3(0, 7, 0);
    eye.transform().SetPositionAndRotation(behind,
                                           LookRotation(map.spawn.position + glm::vec3(0, 1.5f, 0) - behind));
    eye.AddComponent<Camera>().farClip = 3000.0f;

    const DeliveryManagers managers = AddDeliveryManagers(world, loaded, built);
    world.Frame(1.0 / 60.0);
    driving::TrailerData trailer;
    trailer.missionTitleValue = loaded.defaultDeliveryMission;
    managers.missions->StartOrContinueAMissionWithTitle(trailer.MissionTitle(), trailer);

    AppOptions run = options;
    if (!run.frames) run.frames = 4;
    RunFrames(world, *platform.platform, run);
    int exitCode = 0;
    // An empty path skips saving and leaves the code at 0. A failed save still goes on to the
    // cleanup below.
    if (!options.screenshot.empty() && !platform.platform->SaveScreenshot(options.screenshot)) {
        log::Error("No screenshot: nothing was rendered (is the renderer off?)");
        exitCode = 1;
    }
    world.Clear();
    world.RemoveSystem(&interface);
    return exitCode;
}

}  // namespace hv::app
