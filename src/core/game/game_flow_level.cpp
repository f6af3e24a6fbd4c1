/*
 * Switches between maps and runs the timed sequence that takes the player from the loading screen
 * onto the road, then clears the trucks and traffic away again on leaving. SetMap has to come
 * before EnterGame, because the entry routine reads activeMapId_ for its traffic, its spawn point
 * and the map it records as entered. The routine spans many frames, so it looks managers up again
 * after waits and skips the steps whose manager is absent. Its waits run in real time or by
 * frames, so a pause raised on the way does not stall it.
 */
#include <algorithm>

#include "core/game/game_flow.h"
#include "core/game/input_words.h"
#include "core/save/save_data_manager.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/camera_manager_seam.h"
#include "core/seams/currency_manager_seam.h"
#include "core/seams/house_ad_manager_seam.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/touch_controls_seam.h"
#include "core/seams/traffic_lane_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "core/seams/yard_depot_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace hv::core {

// Stores the id even when it is out of range: the error is logged, every map object ends up off,
// and the later steps check the range again before they index by it.
void GameFlow::SetMap(int mapId) {
    activeMapId_ = mapId;
    if (mapId < 0 || static_cast<std::size_t>(mapId) >= config_.mapObjects.size())
        log::Error("Map {} has no map object; check the scene's map list", mapId);
    // Everything goes off before the picked map goes on, so the result does not depend on which
    // map was active before. Null entries in the list are allowed.
    for (GameObject* map : config_.mapObjects)
        if (map) map->SetActive(false);
    if (mapId >= 0 && static_cast<std::size_t>(mapId) < config_.mapObjects.size() &&
        config_.mapObjects[mapId])
        config_.mapObjects[mapId]->SetActive(true);
    if (TrafficLaneManagerSeam* traffic = TrafficLaneManagerSeam::Instance()) traffic->SetActiveMap(mapId);
}

void GameFlow::EnterGame() {
    host_.StartRoutine(LevelEnterRoutine());
}

// Asks for random cars until the map's target is met. A spawn may place nothing, so the number of
// tries is capped: a target of 12 with 5 attempts per car gives at most 60 calls, and any
// shortfall is only logged.
void GameFlow::PrefillTraffic() {
    TrafficLaneManagerSeam* traffic = TrafficLaneManagerSeam::Instance();
    if (traffic == nullptr || activeMapId_ < 0 ||
        static_cast<std::size_t>(activeMapId_) >= config_.trafficPrefillTargets.size())
        return;
    const int target = config_.trafficPrefillTargets[activeMapId_];
    // The max with 1 keeps a zero or negative setting from cancelling the pre-fill: a target of 12
    // then still gets 12 tries.
    const long maxAttempts = static_cast<long>(target) * std::max(config_.trafficPrefillAttemptsPerCar, 1);
    long attempts = 0;
    while (traffic->TotalAIVehicles() < target && attempts++ < maxAttempts)
        traffic->SpawnRandomTrafficVehicle(-1, -1);
    if (traffic->TotalAIVehicles() < target)
        log::Warn("Traffic pre-fill placed {} of {} cars on map {} after {} attempts",
                  traffic->TotalAIVehicles(), target, activeMapId_, maxAttempts);
}

Routine GameFlow::LevelEnterRoutine() {
    ScreenManagerSeam* const screens = ScreenManagerSeam::Instance();
    if (VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance()) vehicles->HideAllVehicles();
    if (screens) screens->SetScreen(ScreenType::Loading, true);
    co_await WaitForSecondsRealtime{0.5f};

    // Looked up after the wait, not before it, and again on each pass of the loop below, since the
    // manager may go away while the routine sleeps.
    AdManagerSeam* ads = AdManagerSeam::Instance();
    if (isInterstitialWanted_ && !config_.isAndroidTvBuild && ads != nullptr) {
        ads->LoadInterstitialAd(true, true);
        float waited = 0.0f;
        // Stays true when the ad is ready, when it is no longer loading or when the manager has
        // gone. Only giving up on a load that is still running clears it, and that skips the block
        // after the loop.
        bool showing = true;
        for (;;) {
            ads = AdManagerSeam::Instance();
            if (ads == nullptr) break;
            if (ads->intIsReady(0)) break;
            // The wait is tested before the frame's time is added, so it ends on the first frame
            // where the total exceeds 3 seconds; at 60 frames a second that is roughly 180 passes.
            if (ads->intIsLoading(0) && waited <= kMaxInterstitialWait) {
                co_await NextFrame{};
                // Real time: a paused clock would otherwise keep the player on the loading screen.
                waited += host_.time().unscaledDeltaTime;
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
        PrefillTraffic();
        co_await EndOfFrame{};
    }

    timeSinceLevelEnter_ = 0.0f;
    // Takes the id as it is now, so a SetMap made during the waits above decides which map is
    // entered. IsPickedMapRunning also needs gameState_ to be InMap, which this routine sets near
    // its end.
    enteredMapId_ = activeMapId_;
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    VehicleSeam* truck = vehicles != nullptr ? vehicles->GetActiveVehicle() : nullptr;
    if (truck != nullptr) {
        // A missing spawn point does not stop the entry: the error is logged, SpawnVehicle is
        // skipped and the remaining steps still run.
        if (activeMapId_ >= 0 && static_cast<std::size_t>(activeMapId_) < config_.spawnPositions.size() &&
            config_.spawnPositions[activeMapId_]) {
            const Transform& spawn = *config_.spawnPositions[activeMapId_];
            vehicles->SpawnVehicle(*truck, spawn.position(), spawn.rotation());
        } else {
            log::Error("Map {} has no spawn position; check the scene's spawn list", activeMapId_);
        }
        vehicles->SaveDriveDistance();
    }
    if (TouchControlsSeam* touch = TouchControlsSeam::Instance()) touch->SetCalibrationAngle();
    co_await EndOfFrame{};

    CameraManagerSeam* camera = CameraManagerSeam::Instance();
    if (camera) camera->SetCameraMode(CameraMode::Ingame);
    if (ScreenManagerSeam* s = ScreenManagerSeam::Instance()) {
        s->SetScreen(ScreenType::Ingame, true);
        // The back key pressed while the map loaded opened the back screen and paused; its question
        // stays over the road until answered, or the road would show with the clock stopped.
        if (isBackscreenOpen_) s->SetScreen(ScreenType::Backscreen, false);
    }
    if (camera) {
        // Applies the current angle again rather than picking a new one, so the player's chosen
        // view carries over into the map.
        camera->SetCameraAngle(camera->CameraAngle(), false);
        camera->SetInitialCamera(truck != nullptr ? truck->Camera3rdPersonTransform() : nullptr);
    }
    const InputManagerSeam* input = InputManagerSeam::Instance();
    const bool controller = input != nullptr && input->IsControllerActive();
    const SaveDataManager* save = SaveDataManager::Instance();
    // Without save data this is false, so the player counts as not having chosen yet. With
    // alwaysAskControlSelection on, only an active controller prevents the question; with it off,
    // only an earlier choice does.
    const bool hasSelected = save != nullptr && save->playerAnalytics.hasSelectedControls;
    // The control method and the hand that steers choose the touch layout: without a touchscreen the
    // player has keys or a controller and is not asked. While asked, the truck stands still.
    if (TouchScreenPresent() && ((config_.alwaysAskControlSelection && !controller) ||
                                 (!config_.alwaysAskControlSelection && !hasSelected))) {
        if (ScreenManagerSeam* s = ScreenManagerSeam::Instance())
            s->SetScreen(ScreenType::ControlSelect, false);
        // Does nothing if the back screen has paused the game already, so the speed and mute state
        // saved by that first pause are kept for the resume.
        SetPausedState(true);
    }
    if (HouseAdManagerSeam* houseAds = HouseAdManagerSeam::Instance()) houseAds->RefreshBanners(0);
    co_await EndOfFrame{};

    if (YardDepotManagerSeam* yard = YardDepotManagerSeam::Instance()) yard->ResetYard();
    co_await WaitForSecondsRealtime{0.5f};

    if (IngameMessageManagerSeam* messages = IngameMessageManagerSeam::Instance())
        messages->ShowIngameMessage("Reverse up to a trailer and connect it to get a delivery job", 3.0f,
                                    0.2f, false, "UI-load");
    // isPaused_ is left alone here, so a pause raised for the control question or the back screen
    // outlasts the entry.
    gameState_ = GameState::InMap;
    roaming_ = RoamingState::FreeRoam;
    if (VehicleManagerSeam* v = VehicleManagerSeam::Instance()) v->UnlinkTrailer();
}

void GameFlow::CleanupLevel() {
    // Resuming first restores the clock and the sound, and also counts as a resume request, so a
    // delayed pause still waiting drops itself instead of stopping the menu.
    SetPausedState(false);
    if (CameraManagerSeam* camera = CameraManagerSeam::Instance()) camera->SetCameraMode(CameraMode::Menu);
    if (VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance()) {
        // Goes through every truck, not just the active one. Speed and spin are zeroed so no
        // motion is carried into the next drive, and the joint is removed before the container is
        // switched off.
        for (VehicleSeam* truck : vehicles->Vehicles()) {
            if (truck == nullptr) continue;
            if (RigidBodySeam* body = truck->Body()) {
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

}  // namespace hv::core
