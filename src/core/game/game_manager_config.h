#pragma once

#include <string>
#include <vector>

namespace hv {
class GameObject;
class Transform;
}  // namespace hv

namespace hv::core {

class ButtonFlash;

// What the scene assembly sets on the game manager before its first frame: the maps and their spawn
// points, the build's flavour, the interface objects it switches, and tunings. Plain data; the game
// manager's running state stays its own.
struct GameManagerConfig {
    bool alwaysAskControlSelection = false;
    bool isAndroidTvBuild = false;
    bool isPremiumBuild = false;
    GameObject* buttonControlsContainer = nullptr;
    GameObject* leftButtonControlsPreviewContainer = nullptr;
    GameObject* rightButtonControlsPreviewContainer = nullptr;
    GameObject* tiltControlsContainer = nullptr;
    GameObject* leftTiltControlsPreviewContainer = nullptr;
    GameObject* rightTiltControlsPreviewContainer = nullptr;
    GameObject* wheelControlsContainer = nullptr;
    GameObject* leftWheelControlsPreviewContainer = nullptr;
    GameObject* rightWheelControlsPreviewContainer = nullptr;
    std::vector<GameObject*> mapObjects;
    std::vector<Transform*> spawnPositions;
    std::vector<GameObject*> controllerInputToggleObjects;
    std::vector<GameObject*> rightHandedObjects;
    std::vector<GameObject*> leftHandedObjects;
    ButtonFlash* truckSelectFlash = nullptr;
    ButtonFlash* respawnButtonFlash = nullptr;
    ButtonFlash* unlinkTrailerButtonFlash = nullptr;
    ButtonFlash* repairTrailerButtonFlash = nullptr;
    // Traffic pre-fill targets per map id; maps without an entry get none.
    std::vector<int> trafficPrefillTargets = {100, 200};
    // Spawn attempts per car wanted before the pre-fill gives up, so a map whose count cannot be reached
    // still finishes loading.
    int trafficPrefillAttemptsPerCar = 20;
    // Store pages the more-games and rate buttons open when no rating component is in the scene.
    std::string moreGamesUrl = "https://www.haulvane.example/games";
    std::string rateUrl = "https://www.haulvane.example/games/haulvane-simulator";
};

}  // namespace hv::core
