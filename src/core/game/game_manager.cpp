#include "core/game/game_manager.h"

#include "core/buttons/button_actions.h"
#include "core/buttons/options_actions.h"
#include "core/game/audio_levels.h"
#include "core/save/save_data_manager.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/analytics_manager_seam.h"
#include "core/seams/camera_manager_seam.h"
#include "core/seams/house_ad_manager_seam.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/input_manager_screens_seam.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/message_popup_manager_seam.h"
#include "core/seams/missions_manager_seam.h"
#include "core/seams/native_bridge_seam.h"
#include "core/seams/rating_manager_seam.h"
#include "core/seams/reward_ads_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/touch_controls_seam.h"
#include "core/seams/traffic_lane_manager_seam.h"
#include "core/seams/ui_layout_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "engine/audio/audio.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/preference_store.h"

namespace hv::core {
namespace {

constexpr float kMutedDb = -80.0f;

void Flush(PreferenceStore& store) {
    store.Save();
}

void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

GameManager::~GameManager() {
    Unregister(this);
}

// --- Persisted flags ---

bool GameManager::IsFirstSession() const {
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
    if (!store->HasKey("CompletedMissionsCount")) {
        store->SetInt("CompletedMissionsCount", 0);
        Flush(*store);
    }
    return store->GetInt("CompletedMissionsCount", 0);
}

void GameManager::SetCompletedMissionsSuccessfullyCount(int value) {
    if (PreferenceStore* store = PreferenceStore::Instance()) {
        store->SetInt("CompletedMissionsCount", value);
        Flush(*store);
    }
}

bool GameManager::LinkingUnlinkingDisabled() const {
    const VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    return vehicles != nullptr && vehicles->LinkingUnlinkingDisabled();
}

void GameManager::SetLinkingUnlinkingDisabled(bool value) {
    if (VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance())
        vehicles->SetLinkingUnlinkingDisabled(value);
}

bool GameManager::IsItTimeToShowIntersititialAd() {
    if (InterAdTimer >= 0.0f) return false;
    InterAdTimer = kInterstitialInterval;
    return true;
}

// --- Lifecycle ---

void GameManager::Awake() {
    registered_ = RegisterFirst(this);
    if (!registered_) log::Warn("A second game manager was created; the first one stays in charge");
    smartBannerMatchers_ = world().FindObjectsOfType<SmartBannerSizeMatcherSeam>(true);
    CurrentGameState = GameState::Initialised;
    if (DeviceInfo* device = DeviceInfo::Instance()) {
        device->SetScreenNeverSleeps(true);
        device->SetRunInBackground(true);
        device->SetTargetFrameRate(60);
    }
    if (!config.ControllerInputToggleObjects.empty() &&
        config.ControllerInputToggleObjects.front() != nullptr)
        TouchModeFirstObjRef = config.ControllerInputToggleObjects.front()->activeSelf();
    if (PreferenceStore* store = PreferenceStore::Instance())
        SetIsFirstSession(!store->HasKey("IsFirstSession"));
}

void GameManager::Start() {
    StartRoutine(OnlineCheckRoutine());
    CurrentRoamingState = RoamingState::Paused;
    // Whether the save data loaded before or after us, every load (also after a delete) applies it.
    if (const SaveDataManager* save = SaveDataManager::Instance(); save != nullptr && save->isSaveDataReady)
        OnSaveDataReady();
    saveReady_ = Subscription<>(SaveDataManager::OnSaveDataReady, [this] { OnSaveDataReady(); });
    UpdateSafeArea(0.0f, 0.0f);
    StartRoutine(OrientationWatchRoutine());
}

void GameManager::LateUpdate() {
    // After every manager's first frame: the camera manager stages the yard's showroom behind the menu
    // by sending the player to truck selection, and the menu (or the consent question) must come out on
    // top of it, before anything is drawn.
    if (!startScreenShown_) {
        startScreenShown_ = true;
        ShowStartScreen();
    }
    AnswerPopupByKey();
}

void GameManager::AnswerPopupByKey() {
    // After every Update, so the screen under the popup did not take the same key press as well, and
    // only for a popup that was already open then (not one the same key press just opened).
    const bool wasOpen = popupOpenInUpdate_;
    popupOpenInUpdate_ = false;
    MessagePopupManagerSeam* popup = MessagePopupManagerSeam::Instance();
    if (!wasOpen || popup == nullptr || !popup->IsPopupVisible()) return;
    InputManagerSeam* input = InputManagerSeam::Instance();
    InputManagerScreensSeam* menu = InputManagerScreensSeam::Instance();
    if (input != nullptr && input->GetBackscreenKey()) {
        // Esc declines a question and closes a message.
        if (popup->IsQuestion())
            popup->OnNoClick();
        else
            popup->OnYesClick();
    } else if (menu != nullptr && menu->GetMenuConfirm()) {
        popup->OnYesClick();
    }
}

void GameManager::ShowStartScreen() {
    AdManagerSeam* ads = AdManagerSeam::Instance();
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    // Without an ad manager nothing can record the answer; ask on the first launch only rather than on
    // every launch.
    const bool askConsent = ads != nullptr ? !ads->isGrantedPersonalisation() : IsFirstSession();
    if (!askConsent) {
        if (screens) screens->SetScreen(ScreenType::Menu, true);
        if (ads) ads->ShowBannerAd(0, false);
    } else {
        if (screens) screens->SetScreen(ScreenType::AdPersonalisation, true);
        if (ads) ads->HideBannerAd(false);
    }
}

bool GameManager::GoBack() {
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    if (screens == nullptr || IsBackscreenOpen) return false;
    if (screens->IsScreenActive(ScreenType::Options)) return CloseOptionsScreen();
    // The map the truck is in is still the one picked: the road can be taken up again from here.
    const bool mapRunning = CurrentGameState == GameState::InMap && EnteredMapID == ActiveMapID;
    if (screens->IsScreenActive(ScreenType::LevelSelect)) {
        screens->SetScreen(ScreenType::Menu, true);
        return true;
    }
    if (screens->IsScreenActive(ScreenType::Menu)) {
        // The menu opened from the pause screen goes back to it; the first menu asks whether to quit.
        if (!mapRunning) return false;
        screens->SetScreen(ScreenType::Pause, true);
        return true;
    }
    if (!screens->IsScreenActive(ScreenType::TruckSelect)) return false;
    if (!mapRunning) {
        screens->SetScreen(ScreenType::LevelSelect, true);
        return true;
    }
    // The garage during a drive: back to the road with the truck that is out.
    screens->SetScreen(ScreenType::Ingame, true);
    if (YardDepotManagerScreensSeam* yard = YardDepotManagerScreensSeam::Instance())
        yard->LeaveYard();
    else
        SetPausedState(false);
    return true;
}

void GameManager::OnDestroy() {
    saveReady_.Reset();
}

void GameManager::OnSaveDataReady() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr) return;
    SetControlMethod(save->PlayerSettings.ControlMethod);
    SetHandedMode(save->PlayerSettings.IsRightHanded, true);
    if (config.IsAndroidTVBuild || config.IsPremiumBuild) DisableAds();
}

void GameManager::Update() {
    const float dt = time().deltaTime;
    InterAdTimer -= dt;
    RateTimer -= dt;
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    const bool ingame = screens != nullptr && screens->IsIngame();
    if (ingame) TimeSinceLevelEnter += dt;

    InputManagerSeam* input = InputManagerSeam::Instance();
    if (input == nullptr) return;
    // An open popup takes the back key (it closes in LateUpdate).
    const MessagePopupManagerSeam* popup = MessagePopupManagerSeam::Instance();
    popupOpenInUpdate_ = popup != nullptr && popup->IsPopupVisible();
    if (input->GetBackscreenKey() && !popupOpenInUpdate_) {
        if (NativeBridgeSeam* bridge = NativeBridgeSeam::Instance()) bridge->HapticTap(1, true);
        if (!ingame || IsPaused) {
            if (!GoBack()) SetBackscreenState(!IsBackscreenOpen);
        } else {
            if (screens) screens->SetScreen(ScreenType::Pause, true);
            SetPausedState(true);
        }
    }
    if (input->IsControllerActive() && ingame) HandleControllerButtons();
}

void GameManager::HandleControllerButtons() {
    InputManagerSeam& input = *InputManagerSeam::Instance();
    VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    if (input.GetButtonDown("btn_top")) {
        if (CameraManagerSeam* camera = CameraManagerSeam::Instance()) {
            const int angle = camera->CameraAngle() + 1;
            camera->SetCameraAngleField(angle);
            camera->SetHasCameraAngleBeenChangedThisSession(true);
            camera->SetTimeSinceLastCameraAnalyticsLog(0.0f);
            camera->SetCameraAngle(angle, true);
        }
    }
    if (input.GetButtonDown("btn_right") && vehicles != nullptr) vehicles->ToggleSpecialAction();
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

void GameManager::OnApplicationFocus(bool) {
    ClearTouchInput();
}

void GameManager::OnApplicationQuit() {
    AnalyticsManagerSeam* analytics = AnalyticsManagerSeam::Instance();
    if (analytics == nullptr) return;
    const std::string category = "Session Exit Stats";
    const std::string label = std::to_string(AnalyticsTotalRefuels) + " Refuels";
    analytics->LogEvent(category, label,
                        std::to_string(AnalyticsTotalInterstitialImpressions) + " Interstitial Impressions");
    analytics->LogEvent(category, label,
                        std::to_string(AnalyticsTotalBannerImpressions) + " Banner Impressions");
    const VehicleManagerSeam* vehicles = VehicleManagerSeam::Instance();
    const auto miles = [](double v) { return fmt::format("{}", v); };
    analytics->LogEvent(
        category, label,
        (vehicles ? miles(vehicles->TotalDriveDistanceSession()) : "0") + " Miles Driven (Session)");
    analytics->LogEvent(category, label,
                        (vehicles ? miles(vehicles->TotalDriveDistance()) : "0") + " Miles Driven (Total)");
}

// --- Pause, mute, back screen ---

void GameManager::SetPausedState(bool pauseState) {
    if (pauseState == IsPaused) return;
    if (pauseState) {
        CurrentRoamingState = RoamingState::Paused;
        IsPaused = true;
        MutedStateBeforePause = IsMuted;
        // A clock already stopped outside a pause (the tank running dry stops it first) must not become
        // the speed a resume restores, or the game would resume frozen.
        const float scale = world().time().timeScale;
        TimescaleBeforePause = scale > 0.0f ? scale : 1.0f;
        SetMutedState(true);
        world().SetTimeScale(0.0f);
    } else {
        const MissionsManagerSeam* missions = MissionsManagerSeam::Instance();
        CurrentRoamingState = missions != nullptr && missions->HasActiveMission() ? RoamingState::OnMission
                                                                                  : RoamingState::FreeRoam;
        IsPaused = false;
        SetMutedState(MutedStateBeforePause);
        world().SetTimeScale(TimescaleBeforePause);
    }
}

void GameManager::ResumeAtFullSpeed() {
    SetPausedState(false);
    world().SetTimeScale(1.0f);
}

void GameManager::PauseWithDelay() {
    StartRoutine(PauseWithDelayRoutine());
}

Routine GameManager::PauseWithDelayRoutine() {
    SetPausedState(false);
    co_await WaitForSecondsRealtime{0.2f};
    SetPausedState(true);
}

void GameManager::SetMutedState(bool muted) {
    if (muted == IsMuted) return;
    IsMuted = muted;
    if (AudioDevice* audio = AudioDevice::Instance())
        audio->SetMasterVolumeDb(muted ? kMutedDb : PlayerMasterVolumeDb());
}

void GameManager::SetBackscreenState(bool backscreenState) {
    if (backscreenState == IsBackscreenOpen) return;
    IsBackscreenOpen = backscreenState;
    HouseAdManagerSeam* houseAds = HouseAdManagerSeam::Instance();
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    if (backscreenState) {
        WasPausedBeforeBackscreen = IsPaused;
        SetPausedState(true);
        if (houseAds) houseAds->RefreshBanners(0);
        if (screens) screens->SetScreen(ScreenType::Backscreen, false);
    } else {
        SetPausedState(WasPausedBeforeBackscreen);
        if (houseAds) houseAds->RefreshBanners(0);
        if (screens) screens->HideScreen(ScreenType::Backscreen);
    }
}

// --- Controls and handedness ---

void GameManager::SetControlMethod(ControlMethods inMethod) {
    SelectedControlMethod = inMethod;
    const InputManagerSeam* input = InputManagerSeam::Instance();
    if (input == nullptr || !input->IsControllerActive()) {
        const bool buttons = inMethod == ControlMethods::Joystick;
        const bool tilt = inMethod == ControlMethods::Tilt;
        const bool wheel = inMethod == ControlMethods::Wheel;
        for (GameObject* o : {config.ButtonControlsContainer, config.LeftButtonControlsPreviewContainer,
                              config.RightButtonControlsPreviewContainer})
            SetActive(o, buttons);
        for (GameObject* o : {config.TiltControlsContainer, config.LeftTiltControlsPreviewContainer,
                              config.RightTiltControlsPreviewContainer})
            SetActive(o, tilt);
        for (GameObject* o : {config.WheelControlsContainer, config.LeftWheelControlsPreviewContainer,
                              config.RightWheelControlsPreviewContainer})
            SetActive(o, wheel);
    }
    if (ScreenManagerSeam* screens = ScreenManagerSeam::Instance())
        screens->HideScreen(ScreenType::ControlSelect);
}

void GameManager::SetHandedMode(bool wantRightHandedMode, bool isUserAction) {
    IsRightHandedMode = wantRightHandedMode;
    for (GameObject* o : config.RightHandedObjects) SetActive(o, wantRightHandedMode);
    for (GameObject* o : config.LeftHandedObjects) SetActive(o, !wantRightHandedMode);
    if (!isUserAction) return;
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        save->PlayerSettings.IsRightHanded = wantRightHandedMode;
        save->SaveSingle(SaveDataTypes::SavedData_Settings);
    }
}

void GameManager::SetTouchUIMode() {
    if (config.ControllerInputToggleObjects.empty() || config.ControllerInputToggleObjects.front() == nullptr)
        return;
    if (config.ControllerInputToggleObjects.front()->activeSelf() == TouchModeFirstObjRef) return;
    for (GameObject* o : config.ControllerInputToggleObjects) SetActive(o, true);
    const SaveDataManager* save = SaveDataManager::Instance();
    SetControlMethod(save != nullptr ? save->PlayerSettings.ControlMethod : SelectedControlMethod);
}

void GameManager::SetControllerUIMode() {
    if (config.ControllerInputToggleObjects.empty() || config.ControllerInputToggleObjects.front() == nullptr)
        return;
    if (config.ControllerInputToggleObjects.front()->activeSelf() != TouchModeFirstObjRef) return;
    for (GameObject* o : config.ControllerInputToggleObjects) SetActive(o, false);
}

void GameManager::SetFlash(ButtonFlashSeam* flash, bool state) {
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
    if (RatingManagerSeam* rating = RatingManagerSeam::Instance()) {
        rating->OpenMoreGamesLink();
        return;
    }
    OpenStoreLink(config.MoreGamesUrl, "More Games!",
                  "Search Haulvane on your app store to find more of our games!");
}

void GameManager::OpenRateLink() {
    if (RatingManagerSeam* rating = RatingManagerSeam::Instance()) {
        rating->OpenRateLink();
        return;
    }
    OpenStoreLink(config.RateUrl, "Rate Us!",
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
    if (ads == nullptr) return;
    ads->HideBannerAd(false);
    ads->DestroyBanners(false);
    ads->CancelInterstitialAd();
    ads->SetAdsDisabled(true);
}

// --- Network ---

void GameManager::IsThereInternetConnection() {
    const DeviceInfo* device = DeviceInfo::Instance();
    IsOnline = device == nullptr || device->IsInternetReachable();
}

void GameManager::ReloadRewardAdsWhenNetworkIsReachable() {
    const RewardAdsManagerSeam* rewards = RewardAdsManagerSeam::Instance();
    AdManagerSeam* ads = AdManagerSeam::Instance();
    const DeviceInfo* device = DeviceInfo::Instance();
    if (ads == nullptr || (rewards != nullptr && rewards->IsRewardAdReady())) return;
    if (device != nullptr && !device->IsInternetReachable()) return;
    ads->LoadRewardedAd(false);
    ads->LoadRewardedInterstitialAd(false);
}

}  // namespace hv::core
