/*
 * Ties the game flow to the engine's hooks and holds what surrounds it: saved flags, control
 * layout, controller buttons, store links and switching ads off. Awake records the first-launch
 * flag and the initial state of the touch objects, and Start applies the save data now or as soon
 * as it loads. Each frame Update samples whether the player is in game, runs the flow and then the
 * controller buttons, while LateUpdate brings up the first screen and answers popups. Control
 * settings reach the screen through the same two setters whether they come from the save data or
 * from a choice.
 */
#include "core/game/game_manager.h"

#include "core/buttons/button_actions.h"
#include "core/save/save_data_manager.h"
#include "core/screens/button_flash.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/camera_manager_seam.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/message_popup_manager_seam.h"
#include "core/seams/rating_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/preference_store.h"

namespace hv::core {
namespace {

// Called right after each write below, so a changed flag does not wait for some later save.
void Flush(PreferenceStore& store) {
    store.Save();
}

// Accepts null so that the config's object lists and containers may have unset entries.
void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

// --- Persisted flags ---

bool GameManager::IsFirstSession() const {
    // Reads false without a store and also while the key is missing, so on a first launch the
    // answer is right only after Awake has written the key.
    const PreferenceStore* store = PreferenceStore::Instance();
    return store != nullptr && store->GetInt("IsFirstSession", 0) != 0;
}

void GameManager::SetIsFirstSession(bool value) {
    if (PreferenceStore* store = PreferenceStore::Instance()) {
        store->SetInt("IsFirstSession", value ? 1 : 0);
        Flush(*store);
    }
}

bool GameManager::DontAskRatingAnymore() {
    PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) return false;
    // The first read creates the key with 0, which is why this getter is not const. Afterwards
    // only a stored value of exactly 1 counts as yes.
    if (!store->HasKey("DontAskRatingAnymore")) {
        store->SetInt("DontAskRatingAnymore", 0);
        Flush(*store);
    }
    return store->GetInt("DontAskRatingAnymore", 0) == 1;
}

void GameManager::SetDontAskRatingAnymore(bool value) {
    if (PreferenceStore* store = PreferenceStore::Instance()) {
        store->SetInt("DontAskRatingAnymore", value ? 1 : 0);
        Flush(*store);
    }
}

int GameManager::CompletedMissionsSuccessfullyCount() {
    PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) return 0;
    // Creates the key on first read, as the rating flag does. Without a store the count reads 0.
    if (!store->HasKey("CompletedMissionsCount")) {
        store->SetInt("CompletedMissionsCount", 0);
        Flush(*store);
    }
    return store->GetInt("CompletedMissionsCount", 0);
}

// Overwrites the stored count; the caller passes the new total, not an increment.
void GameManager::SetCompletedMissionsSuccessfullyCount(int value) {
    if (PreferenceStore* store = PreferenceStore::Instance()) {
        store->SetInt("CompletedMissionsCount", value);
        Flush(*store);
    }
}

// --- Lifecycle ---

void GameManager::Awake() {
    // Registers only when no game manager is in place. The entry is undone when registration_ is
    // destroyed with this object, so OnDestroy has no matching call.
    if (!registration_.KeepFirst<GameManager>(this))
        log::Warn("A second game manager was created; the first one stays in charge");
    fitting_.FindBannerMatchers();
    if (DeviceInfo* device = DeviceInfo::Instance()) {
        device->SetScreenNeverSleeps(true);
        device->SetRunInBackground(true);
        device->SetTargetFrameRate(60);
    }
    // The first object's state at this point becomes the reference for touch mode. Both UI mode
    // switches compare against it, so it has to be read before either of them changes the list.
    if (!config.controllerInputToggleObjects.empty() &&
        config.controllerInputToggleObjects.front() != nullptr)
        isTouchModeFirstObjectActive_ = config.controllerInputToggleObjects.front()->activeSelf();
    // The key's absence marks the first launch: then 1 is written, and on the next launch the key
    // exists, so 0 is written. The test must come before the write, which creates the key.
    if (PreferenceStore* store = PreferenceStore::Instance())
        SetIsFirstSession(!store->HasKey("IsFirstSession"));
}

void GameManager::Start() {
    pacing_.Start();
    // Only the roaming state changes; the clock keeps running and IsPaused stays false until
    // something really pauses.
    flow_.SetRoaming(RoamingState::Paused);
    // Whether the save data loaded before or after us, every load (also after a delete) applies it.
    if (const SaveDataManager* save = SaveDataManager::Instance(); save != nullptr && save->isSaveDataReady)
        OnSaveDataReady();
    // The handler captures this manager, so the subscription must not outlive it.
    saveReady_ = Subscription<>(SaveDataManager::onSaveDataReady, [this] { OnSaveDataReady(); });
    fitting_.Start();
}

void GameManager::LateUpdate() {
    // After every manager's first frame: the camera manager stages the yard's showroom behind the menu
    // by sending the player to truck selection, and the menu (or the consent question) must come out on
    // top of it, before anything is drawn.
    if (!startScreenShown_) {
        // Set before the call, so the first screen is shown once in this manager's life.
        startScreenShown_ = true;
        flow_.ShowStartScreen(IsFirstSession());
    }
    flow_.AnswerPopupByKey();
}

// Drops the save-data handler, which would otherwise be called on a manager that has been
// destroyed.
void GameManager::OnDestroy() {
    saveReady_.Reset();
}

// Runs on every load, so it must stay repeatable. It also closes the control question, because
// SetControlMethod hides that screen. Ads are switched off here for TV and premium builds.
void GameManager::OnSaveDataReady() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr) return;
    SetControlMethod(save->playerSettings.controlMethod);
    SetHandedMode(save->playerSettings.isRightHanded, true);
    if (config.isAndroidTvBuild || config.isPremiumBuild) DisableAds();
}

void GameManager::Update() {
    const float dt = time().deltaTime;
    pacing_.Tick(dt);
    const ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    // Sampled once before the flow runs, so the flow and the controller buttons work from the same
    // answer even if the back key changes the screen in between.
    const bool ingame = screens != nullptr && screens->IsIngame();
    flow_.Update(dt, ingame);
    const InputManagerSeam* input = InputManagerSeam::Instance();
    if (input != nullptr && input->IsControllerActive() && ingame) HandleControllerButtons();
}

void GameManager::HandleControllerButtons() {
    // Dereferenced without a check: Update calls this only after it has found an input manager
    // with an active controller.
    InputManagerSeam& input = *InputManagerSeam::Instance();
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    if (input.GetButtonDown("btn_top")) {
        if (CameraManagerSeam* camera = CameraManagerSeam::Instance()) {
            // Moves on by one, for example from 2 to 3, with no wrap at the last angle here; the
            // raw number goes to the camera manager.
            const int angle = camera->CameraAngle() + 1;
            camera->SetCameraAngleField(angle);
            camera->SetHasCameraAngleBeenChangedThisSession(true);
            camera->SetTimeSinceLastCameraAnalyticsLog(0.0f);
            camera->SetCameraAngle(angle, true);
        }
    }
    if (input.GetButtonDown("btn_right") && vehicles != nullptr) vehicles->ToggleSpecialAction();
    // One key with three outcomes: with no trailer, or no active truck, it tries to couple; with a
    // broken trailer it restores trailer and cargo; otherwise it detaches.
    if (input.GetButtonDown("right_bumper") && vehicles != nullptr) {
        VehicleSeam* truck = vehicles->GetActiveVehicle();
        TrailerControlSeam* trailer = truck != nullptr ? truck->TrailerControl() : nullptr;
        // Nothing on the hitch: the coupling key does what the link button does.
        if (trailer == nullptr) {
            CoupleTrailer();
            return;
        }
        IngameMessageManagerSeam* messages = IngameMessageManagerSeam::Instance();
        if (trailer->IsTrailerBroken()) {
            SetIngameRepairTrailerButtonFlashState(false);
            // ResetTrailer is a routine, so it has to be started on this manager to run. The cargo
            // call below does not wait for it to finish.
            StartRoutine(vehicles->ResetTrailer(true, nullptr));
            vehicles->RespawnTrailerItems(nullptr);
            if (messages)
                messages->ShowIngameMessage("Trailer attached & cargo spawned!", 2.0f, 0.1f, true, "UI-load");
        } else {
            vehicles->UnlinkTrailer();
            if (messages)
                messages->ShowIngameMessage("Trailer detached!", 2.0f, 0.1f, true, "UI-trailer-unlinked");
        }
    }
}

// The argument is ignored, so input is cleared on gaining focus as well as on losing it. A finger
// lifted while the game is away could otherwise leave an axis held.
void GameManager::OnApplicationFocus(bool) {
    GameFlow::ClearTouchInput();
}

void GameManager::OnApplicationQuit() {
    pacing_.LogSessionExitStats();
}

// --- Controls and handedness ---

void GameManager::SetControlMethod(ControlMethods inMethod) {
    // Kept even while a controller is active, because SetTouchUIMode falls back on it when there
    // is no save data.
    selectedControlMethod_ = inMethod;
    const InputManagerSeam* input = InputManagerSeam::Instance();
    // Each method owns three containers, the live one and its left and right previews. Choosing
    // Tilt turns its three on and the other six off. With a controller active none of them is
    // touched, and the layout is applied when touch mode returns.
    if (input == nullptr || !input->IsControllerActive()) {
        const bool buttons = inMethod == ControlMethods::Joystick;
        const bool tilt = inMethod == ControlMethods::Tilt;
        const bool wheel = inMethod == ControlMethods::Wheel;
        for (GameObject* o : {config.buttonControlsContainer, config.leftButtonControlsPreviewContainer,
                              config.rightButtonControlsPreviewContainer})
            SetActive(o, buttons);
        for (GameObject* o : {config.tiltControlsContainer, config.leftTiltControlsPreviewContainer,
                              config.rightTiltControlsPreviewContainer})
            SetActive(o, tilt);
        for (GameObject* o : {config.wheelControlsContainer, config.leftWheelControlsPreviewContainer,
                              config.rightWheelControlsPreviewContainer})
            SetActive(o, wheel);
    }
    // Outside the controller check, so the question closes whichever input is in use. The pause
    // that came with it is not lifted here.
    if (ScreenManagerSeam* screens = ScreenManagerSeam::Instance())
        screens->HideScreen(ScreenType::ControlSelect);
}

void GameManager::SetHandedMode(bool wantRightHandedMode, bool isUserAction) {
    isRightHandedMode_ = wantRightHandedMode;
    for (GameObject* o : config.rightHandedObjects) SetActive(o, wantRightHandedMode);
    for (GameObject* o : config.leftHandedObjects) SetActive(o, !wantRightHandedMode);
    // Without a user action only the display changes. With one, the new value is put in the
    // settings first, since the save that follows writes them out.
    if (!isUserAction) return;
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        save->playerSettings.isRightHanded = wantRightHandedMode;
        save->SaveSingle(SaveDataTypes::SavedData_Settings);
    }
}

void GameManager::SetTouchUIMode() {
    if (config.controllerInputToggleObjects.empty() || config.controllerInputToggleObjects.front() == nullptr)
        return;
    // Being in the recorded state means touch mode is already on, so repeated calls cost nothing
    // and do not reset the layout.
    if (config.controllerInputToggleObjects.front()->activeSelf() == isTouchModeFirstObjectActive_) return;
    for (GameObject* o : config.controllerInputToggleObjects) SetActive(o, true);
    const SaveDataManager* save = SaveDataManager::Instance();
    // Comes after the list is switched on, so the chosen method has the last word on its
    // containers. The controller must already count as inactive, or SetControlMethod leaves them
    // as they are.
    SetControlMethod(save != nullptr ? save->playerSettings.controlMethod : selectedControlMethod_);
}

void GameManager::SetControllerUIMode() {
    if (config.controllerInputToggleObjects.empty() || config.controllerInputToggleObjects.front() == nullptr)
        return;
    // The reverse test: objects are switched off only when the first one is still in its touch
    // state, so a second call does nothing.
    if (config.controllerInputToggleObjects.front()->activeSelf() != isTouchModeFirstObjectActive_) return;
    for (GameObject* o : config.controllerInputToggleObjects) SetActive(o, false);
}

void GameManager::SetFlash(ButtonFlash* flash, bool state) {
    if (flash == nullptr) return;
    if (state)
        flash->PlayForward();
    else
        flash->ResetAndDisable();
}

void GameManager::CarDestroyed() {
    if (VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance()) vehicles->FlipVehicle();
}

void GameManager::OpenMoreGamesLink() {
    // When a rating manager exists it handles the link alone, and neither the configured address
    // nor the popup below is used. OpenRateLink follows the same rule.
    if (RatingManagerSeam* rating = RatingManagerSeam::Instance()) {
        rating->OpenMoreGamesLink();
        return;
    }
    OpenStoreLink(config.moreGamesUrl, "More Games!",
                  "Search Haulvane on your app store to find more of our games!");
}

void GameManager::OpenRateLink() {
    if (RatingManagerSeam* rating = RatingManagerSeam::Instance()) {
        rating->OpenRateLink();
        return;
    }
    OpenStoreLink(config.rateUrl, "Rate Us!",
                  "Search Haulvane Simulator on your app store to leave a rating!");
}

void GameManager::OpenStoreLink(const std::string& url, std::string_view title, std::string_view body) {
    // Without the rating component the page opens through the system; where it cannot (no browser in
    // this run, no address), the player is told where to look instead of the button doing nothing.
    if (UrlOpener* opener = UrlOpener::Instance(); opener != nullptr && !url.empty() && opener->OpenUrl(url))
        return;
    if (MessagePopupManagerSeam* popup = MessagePopupManagerSeam::Instance())
        popup->ShowMessage(title, body);
    else
        log::Info("{} {}", title, body);
}

void GameManager::DisableAds() {
    AdManagerSeam* ads = AdManagerSeam::Instance();
    // Without an ad manager nothing is remembered for later; on TV and premium builds the next
    // save-data load tries again.
    if (ads == nullptr) return;
    ads->HideBannerAd(false);
    ads->DestroyBanners(false);
    ads->CancelInterstitialAd();
    ads->SetAdsDisabled(true);
}

}  // namespace hv::core
