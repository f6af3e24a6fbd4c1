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
    bool AlwaysAskControlSelection = false;
    bool IsAndroidTVBuild = false;
    bool IsPremiumBuild = false;
    GameObject* ButtonControlsContainer = nullptr;
    GameObject* LeftButtonControlsPreviewContainer = nullptr;
    GameObject* RightButtonControlsPreviewContainer = nullptr;
    GameObject* TiltControlsContainer = nullptr;
    GameObject* LeftTiltControlsPreviewContainer = nullptr;
    GameObject* RightTiltControlsPreviewContainer = nullptr;
    GameObject* WheelControlsContainer = nullptr;
    GameObject* LeftWheelControlsPreviewContainer = nullptr;
    GameObject* RightWheelControlsPreviewContainer = nullptr;
    std::vector<GameObject*> MapObjects;
    std::vector<Transform*> SpawnPositions;
    std::vector<GameObject*> ControllerInputToggleObjects;
    std::vector<GameObject*> RightHandedObjects;
    std::vector<GameObject*> LeftHandedObjects;
    ButtonFlash* TruckSelectFlash = nullptr;
    ButtonFlash* RespawnButtonFlash = nullptr;
    ButtonFlash* UnlinkTrailerButtonFlash = nullptr;
    ButtonFlash* RepairTrailerButtonFlash = nullptr;
    // Traffic pre-fill targets per map id; maps without an entry get none.
    std::vector<int> TrafficPrefillTargets = {100, 200};
    // Spawn attempts per car wanted before the pre-fill gives up, so a map whose count cannot be reached
    // still finishes loading.
    int TrafficPrefillAttemptsPerCar = 20;
    // Store pages the more-games and rate buttons open when no rating component is in the scene.
    std::string MoreGamesUrl = "https://www.haulvane.example/games";
    std::string RateUrl = "https://www.haulvane.example/games/haulvane-simulator";
};

}  // namespace hv::core
