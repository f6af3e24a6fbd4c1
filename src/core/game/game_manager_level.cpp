/*
 * Switches between maps, brings the player into one and clears up on the way out. SetMap picks the
 * active map, and the entering routine then works from that id: behind the loading screen it deals
 * with the interstitial, fills the traffic and places the truck, then shows the game and may pause
 * for the control question. The game state turns to InMap only at the routine's end. The rest
 * moves the rig across the wrap-around edge and tests whether truck or trailer boxes lie inside a
 * zone.
 */
#include "core/game/game_manager.h"
#include "core/game/input_words.h"
#include "core/game/rig_shift.h"
#include "core/save/save_data_manager.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/camera_manager_seam.h"
#include "core/seams/currency_manager_seam.h"
#include "core/seams/house_ad_manager_seam.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/missions_manager_seam.h"
#include "core/seams/physics_query_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/touch_controls_seam.h"
#include "core/seams/traffic_lane_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "core/seams/yard_depot_manager_seam.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace hv::core {

// An id outside the map list is logged but still stored and passed to the traffic; the result is
// that no map object is active.
void GameManager::SetMap(int mapId) {
    ActiveMapID = mapId;
    if (mapId < 0 || static_cast<std::size_t>(mapId) >= config.MapObjects.size())
        log::Error("Map {} has no map object; check the scene's map list", mapId);
    // All maps go off before the chosen one goes on, so two are not left active together.
    for (GameObject* map : config.MapObjects)
        if (map) map->SetActive(false);
    if (mapId >= 0 && static_cast<std::size_t>(mapId) < config.MapObjects.size() && config.MapObjects[mapId])
        config.MapObjects[mapId]->SetActive(true);
    if (TrafficLaneManagerSeam* traffic = TrafficLaneManagerSeam::Instance()) traffic->SetActiveMap(mapId);
}

// Returns without waiting for the routine to finish, so the map is not yet entered when the caller
// carries on.
void GameManager::EnterGame() {
    StartRoutine(LevelEnterRoutine());
}

// Spawns cars until the map's target is reached or the attempts run out. With a target of 100 and
// 20 attempts per car it makes at most 2000 spawn calls, all in one frame.
void GameManager::PrefillTraffic() {
    TrafficLaneManagerSeam* traffic = TrafficLaneManagerSeam::Instance();
    if (traffic == nullptr || ActiveMapID < 0 ||
        static_cast<std::size_t>(ActiveMapID) >= config.TrafficPrefillTargets.size())
        return;
    const int target = config.TrafficPrefillTargets[ActiveMapID];
    // At least one attempt per car, even if the setting is zero or negative.
    const long maxAttempts = static_cast<long>(target) * std::max(config.TrafficPrefillAttemptsPerCar, 1);
    long attempts = 0;
    // The count is read again on each pass, because a spawn call need not add a car. Attempts are
    // only used up while cars are still wanted.
    while (traffic->TotalAIVehicles() < target && attempts++ < maxAttempts)
        traffic->SpawnRandomTrafficVehicle(-1, -1);
    if (traffic->TotalAIVehicles() < target)
        log::Warn("Traffic pre-fill placed {} of {} cars on map {} after {} attempts",
                  traffic->TotalAIVehicles(), target, ActiveMapID, maxAttempts);
}

// Runs over many frames, so managers are mostly looked up again after a wait instead of being kept
// from the start. A missing manager skips its own step and the entry still completes.
Routine GameManager::LevelEnterRoutine() {
    ScreenManagerSeam* const screens = ScreenManagerSeam::Instance();
    if (VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance()) vehicles->HideAllVehicles();
    if (screens) screens->SetScreen(ScreenType::Loading, true);
    co_await WaitForSecondsRealtime{0.5f};

    AdManagerSeam* ads = AdManagerSeam::Instance();
    if (InterstitialWanted && !config.IsAndroidTVBuild && ads != nullptr) {
        ads->LoadInterstitialAd(true, true);
        float waited = 0.0f;
        // Cleared only when the wait is given up with the ad still loading and wanted visible. The
        // other ways out of the loop leave it set, and the fuel step below then runs.
        bool showing = true;
        for (;;) {
            // Looked up on each pass, since the ad manager may go away during the frame waited
            // below.
            ads = AdManagerSeam::Instance();
            if (ads == nullptr) break;
            if (ads->intIsReady(0)) break;
            // Keeps waiting only while the ad is loading and the limit has not been passed; a load
            // that ends without an ad falls through and leaves the loop at once.
            if (ads->intIsLoading(0) && waited <= MaxInterstitialWaitTime) {
                co_await NextFrame{};
                // Real time: a paused clock would otherwise keep the player on the loading screen.
                waited += time().unscaledDeltaTime;
                continue;
            }
            // Still loading after the wait: give up on it rather than keep the player waiting.
            if (ads->intIsLoading(0) && ads->intWantedVisible(0)) {
                ads->CancelInterstitialAd();
                showing = false;
            }
            break;
        }
        if (showing) {
            co_await EndOfFrame{};
            co_await WaitForSecondsRealtime{0.5f};
            if (CurrencyManagerSeam* currency = CurrencyManagerSeam::Instance()) currency->SetMinFuel();
            if (AdManagerSeam* a = AdManagerSeam::Instance()) a->CancelInterstitialAd();
        }
    } else {
        co_await WaitForSecondsRealtime{0.5f};
        if (ads) ads->CancelInterstitialAd();
    }

    for (int i = 0; i < 10; ++i) co_await EndOfFrame{};

    if (TrafficLaneManagerSeam::Instance() != nullptr) {
        // Done while the loading screen is still up, as thousands of spawn calls can fall into
        // this one frame.
        PrefillTraffic();
        co_await EndOfFrame{};
    }

    TimeSinceLevelEnter = 0.0f;
    // Remembers which map was really entered, as a later SetMap changes the active id alone.
    EnteredMapID = ActiveMapID;
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    if (truck != nullptr) {
        // Spawn points are indexed by map id, like the map objects, so both lists must keep the
        // same order. Without a spawn point the truck stays where it is and the entry goes on.
        if (ActiveMapID >= 0 && static_cast<std::size_t>(ActiveMapID) < config.SpawnPositions.size() &&
            config.SpawnPositions[ActiveMapID]) {
            const Transform& spawn = *config.SpawnPositions[ActiveMapID];
            vehicles->SpawnVehicle(*truck, spawn.position(), spawn.rotation());
        } else {
            log::Error("Map {} has no spawn position; check the scene's spawn list", ActiveMapID);
        }
        vehicles->SaveDriveDistance();
    }
    if (TouchControlsSeam* touch = TouchControlsSeam::Instance()) touch->SetCalibrationAngle();
    co_await EndOfFrame{};

    CameraManagerSeam* camera = CameraManagerSeam::Instance();
    if (camera) camera->SetCameraMode(CameraMode::Ingame);
    if (ScreenManagerSeam* s = ScreenManagerSeam::Instance()) s->SetScreen(ScreenType::Ingame, true);
    if (camera) {
        camera->SetCameraAngle(camera->CameraAngle(), false);
        // Without an active truck the camera is given no third-person transform to start from.
        camera->SetInitialCamera(truck != nullptr ? truck->Camera3rdPersonTransform() : nullptr);
    }
    const InputManagerSeam* input = InputManagerSeam::Instance();
    const bool controller = input != nullptr && input->IsControllerActive();
    const SaveDataManager* save = SaveDataManager::Instance();
    // Without save data the player counts as not having chosen yet. When the question is always
    // asked, this is ignored and an active controller suppresses the question; otherwise only this
    // decides, controller or not.
    const bool hasSelected = save != nullptr && save->PlayerAnalytics.HasSelectedControls;
    // The control method and the hand that steers choose the touch layout: without a touchscreen the
    // player has keys or a controller and is not asked. While asked, the truck stands still.
    if (TouchScreenPresent() && ((config.AlwaysAskControlSelection && !controller) ||
                                 (!config.AlwaysAskControlSelection && !hasSelected))) {
        if (ScreenManagerSeam* s = ScreenManagerSeam::Instance())
            s->SetScreen(ScreenType::ControlSelect, false);
        // The pause does not stop this routine: it runs on behind the question, and the wait
        // further down is in real time.
        SetPausedState(true);
    }
    if (HouseAdManagerSeam* houseAds = HouseAdManagerSeam::Instance()) houseAds->RefreshBanners(0);
    co_await EndOfFrame{};

    if (YardDepotManagerSeam* yard = YardDepotManagerSeam::Instance()) yard->ResetYard();
    co_await WaitForSecondsRealtime{0.5f};

    if (IngameMessageManagerSeam* messages = IngameMessageManagerSeam::Instance())
        messages->ShowIngameMessage("Reverse up to a trailer and connect it to get a delivery job", 3.0f,
                                    0.2f, false, "UI-load");
    // Set last, so code that checks for InMap does not act on a map whose truck, camera and yard
    // are still being set up.
    CurrentGameState = GameState::InMap;
    CurrentRoamingState = RoamingState::FreeRoam;
    if (VehicleManagerSeam* v = VehicleManagerSeam::Instance()) v->UnlinkTrailer();
}

// Undoes a stay on a map: lifts any pause, returns the camera to the menu, and stops and hides the
// trucks. It goes through all vehicles, not just the active one, so none is left moving or joined
// to a trailer.
void GameManager::CleanupLevel() {
    SetPausedState(false);
    if (CameraManagerSeam* camera = CameraManagerSeam::Instance()) camera->SetCameraMode(CameraMode::Menu);
    if (VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance()) {
        for (VehicleSeam* truck : vehicles->Vehicles()) {
            if (truck == nullptr) continue;
            if (RigidBodySeam* body = truck->Body()) {
                // Both speeds are zeroed so a truck does not carry its old motion into the next
                // map.
                body->SetVelocity(glm::vec3(0.0f));
                body->SetAngularVelocity(glm::vec3(0.0f));
                body->SetDrag(0.0f);
            }
            if (truck->HasHandler()) truck->ResetVehicle();
            vehicles->DestroyJoint(*truck);
            truck->SetContainerActive(false);
        }
    }
    if (TrafficLaneManagerSeam* traffic = TrafficLaneManagerSeam::Instance()) traffic->DespawnAllTraffic();
    ClearTouchInput();
}

// Centres the joystick and zeroes the touch axes, so steering or throttle held when leaving does
// not carry over.
void GameManager::ClearTouchInput() {
    if (TouchControlsSeam* touch = TouchControlsSeam::Instance(); touch != nullptr && touch->HasJoystick())
        touch->ResetJoystickPosition();
    if (InputManagerSeam* input = InputManagerSeam::Instance())
        for (const char* axis :
             {"Vertical_TouchInput", "Lean_TouchInput", "Horizontal_TouchInput", "Acceleration"})
            input->SetAxis(axis, 0.0f);
}

// Moves the rig by the given offset one frame later, corrected to the ground on the far side. It
// does nothing if there is no active truck, handler or transform by then.
Routine GameManager::SeamlessTeleport(glm::vec3 movementAmount) {
    co_await NextFrame{};
    // Looked up after the wait: the truck may have changed or gone in the meantime.
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    if (truck == nullptr || !truck->HasHandler()) co_return;
    Transform* truckTransform = truck->VehicleTransform();
    if (truckTransform == nullptr) co_return;
    const glm::vec3 start = truckTransform->position();
    if (const PhysicsQuerySeam* physics = PhysicsQuerySeam::Instance()) {
        const glm::vec3 target = start + movementAmount;
        // The ray starts 10 above the target. From (0, 5, 0) with an offset of (1000, 0, 0), a hit
        // at (1000, 3, 0) turns the offset into (1000, -2, 0). Without a hit the offset stays as
        // passed.
        if (const auto hit = physics->Raycast(target + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0)))
            movementAmount = *hit - start;
    }
    // Truck, trailer and load in the same step, bodies left moving: they keep their speeds and their
    // places on each other, where a kinematic pause would stop the rig while its load slid on.
    ShiftRig(*truck, movementAmount);
    // The camera gets the corrected offset, the same one as the rig, so the view does not jump
    // against the truck.
    if (CameraManagerSeam* camera = CameraManagerSeam::Instance()) camera->SeamlessTeleport(movementAmount);
}

bool GameManager::DoesBoxColFullyContainsTheColliders(const Bounds& targetBox,
                                                      const std::vector<Bounds>& itemCols) {
    // Testing two opposite corners is enough for axis-aligned boxes. On one axis, an item from 2
    // to 9 fits a target from 0 to 10, while one from 2 to 11 does not. An empty list counts as
    // contained.
    for (const Bounds& item : itemCols)
        if (!targetBox.Contains(item.min()) || !targetBox.Contains(item.max())) return false;
    return true;
}

bool GameManager::IsTrailerInsideTheDropOffZone() const {
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    TrailerControlSeam* trailer = truck != nullptr ? truck->TrailerControl() : nullptr;
    const MissionsManagerSeam* missions = MissionsManagerSeam::Instance();
    if (trailer == nullptr || missions == nullptr) return false;
    const auto zone = missions->TargetHighlighterBounds();
    // While no target zone is highlighted, the answer is false.
    return zone && DoesBoxColFullyContainsTheColliders(*zone, trailer->AllColliders());
}

bool GameManager::IsTruckInsideTheBox(const Bounds& theBox) const {
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    if (truck == nullptr) return false;
    std::vector<Bounds> colliders;
    if (truck->HasHandler()) colliders = truck->AllChildBoxColliders();
    if (TrailerControlSeam* trailer = truck->TrailerControl()) {
        const auto trailerColliders = trailer->AllColliders();
        // Truck and trailer boxes go into one list, so with a trailer attached the whole rig must
        // fit, not just the truck.
        colliders.insert(colliders.end(), trailerColliders.begin(), trailerColliders.end());
    }
    return DoesBoxColFullyContainsTheColliders(theBox, colliders);
}

}  // namespace hv::core
