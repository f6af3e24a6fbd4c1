#pragma once

#include <filesystem>

namespace hv {
class World;
}

namespace hv::controls {

class InputManager;
class CameraManager;

struct ControlsSceneOptions {
    // Desktop builds: the keyboard counts as a controller (see InputManager::KeyboardActsAsController).
    bool keyboardActsAsController = true;
};

struct ControlsManagers {
    InputManager* inputManager = nullptr;
    CameraManager* cameraManager = nullptr;
};

// Creates the "InputManager" and "CameraManager" scene objects with the bindings of
// contentDir/controls/bindings.json, and a "Main Camera" (tagged MainCamera) unless the scene has one.
// Call after the core managers and the preference store are in place.
ControlsManagers AddControlsManagers(World& world, const std::filesystem::path& contentDir,
                                     const ControlsSceneOptions& options = {});

}  // namespace hv::controls
