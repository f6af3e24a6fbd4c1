#include "controls/controls_scene.h"

#include "controls/bindings_file.h"
#include "controls/camera_manager.h"
#include "controls/effects/backdrop_grey.h"
#include "controls/effects/limit_render_distance.h"
#include "controls/input_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace hv::controls {

ControlsManagers AddControlsManagers(World& world, const std::filesystem::path& contentDir,
                                     const ControlsSceneOptions& options) {
    ControlsManagers managers;

    // Objects start inactive so their fields are set before Awake runs.
    GameObject& inputObject = world.CreateObject("InputManager");
    inputObject.SetActive(false);
    InputManager& input = inputObject.AddComponent<InputManager>();
    input.shippedButtonMap = LoadShippedButtonMap(BindingsFile(contentDir));
    input.keyboardActsAsController = options.keyboardActsAsController;
    inputObject.SetActive(true);
    managers.inputManager = &input;

    Camera* mainCamera = Camera::Main(world);
    if (mainCamera == nullptr) {
        GameObject& eye = world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        mainCamera = &eye.AddComponent<Camera>();
        mainCamera->farClip = 2000.0f;
    }
    // The ears ride with the camera: without a listener every truck and car sound is heard from the
    // world's origin, miles away, and fades to nothing.
    if (mainCamera->gameObject().GetComponent<AudioListener>() == nullptr)
        mainCamera->gameObject().AddComponent<AudioListener>();
    // Per-layer draw distances from content, and the black-and-white world behind the pause screens.
    AddDrawDistances(world, contentDir);
    if (mainCamera->gameObject().GetComponent<BackdropGrey>() == nullptr)
        mainCamera->gameObject().AddComponent<BackdropGrey>();
    GameObject& cameraObject = world.CreateObject("CameraManager");
    cameraObject.SetActive(false);
    CameraManager& camera = cameraObject.AddComponent<CameraManager>();
    camera.mainCamera = mainCamera;
    cameraObject.SetActive(true);
    managers.cameraManager = &camera;
    return managers;
}

}  // namespace hv::controls
