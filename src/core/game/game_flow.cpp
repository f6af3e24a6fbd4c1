#include "core/game/game_flow.h"

#include "core/buttons/options_actions.h"
#include "core/game/audio_levels.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/house_ad_manager_seam.h"
#include "core/seams/input_manager_screens_seam.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/message_popup_manager_seam.h"
#include "core/seams/missions_manager_seam.h"
#include "core/seams/native_bridge_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/touch_controls_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/frame_time.h"
#include "engine/core/world.h"

namespace hv::core {
namespace {

constexpr float kMutedDb = -80.0f;

}  // namespace

void GameFlow::SetMapStateDirectly(GameState state, int activeMapId, int enteredMapId) {
    gameState_ = state;
    activeMapId_ = activeMapId;
    enteredMapId_ = enteredMapId;
}

// --- Pause, mute, back screen ---

void GameFlow::SetPausedState(bool pauseState) {
    if (!pauseState) ++resumeRequests_;
    if (pauseState == isPaused_) return;
    World& world = host_.world();
    if (pauseState) {
        roaming_ = RoamingState::Paused;
        isPaused_ = true;
        wasMutedBeforePause_ = isMuted_;
        // A clock already stopped outside a pause (the tank running dry stops it first) must not become
        // the speed a resume restores, or the game would resume frozen.
        const float scale = world.time().timeScale;
        timescaleBeforePause_ = scale > 0.0f ? scale : 1.0f;
        SetMutedState(true);
        world.SetTimeScale(0.0f);
    } else {
        const MissionsManagerSeam* missions = MissionsManagerSeam::Instance();
        roaming_ = missions != nullptr && missions->HasActiveMission() ? RoamingState::OnMission
                                                                       : RoamingState::FreeRoam;
        isPaused_ = false;
        SetMutedState(wasMutedBeforePause_);
        world.SetTimeScale(timescaleBeforePause_);
    }
}

void GameFlow::ResumeAtFullSpeed() {
    SetPausedState(false);
    host_.world().SetTimeScale(1.0f);
}

void GameFlow::PauseWithDelay() {
    host_.StartRoutine(PauseWithDelayRoutine());
}

Routine GameFlow::PauseWithDelayRoutine() {
    SetPausedState(false);
    const unsigned resumes = resumeRequests_;
    co_await WaitForSecondsRealtime{0.2f};
    // A resume since (the truck selection's drive button pressed at once) wins: pausing now would
    // freeze the drive it started.
    if (resumeRequests_ == resumes) SetPausedState(true);
}

void GameFlow::SetMutedState(bool muted) {
    if (muted == isMuted_) return;
    isMuted_ = muted;
    if (AudioDevice* audio = AudioDevice::Instance())
        audio->SetMasterVolumeDb(muted ? kMutedDb : PlayerMasterVolumeDb());
}

void GameFlow::SetBackscreenState(bool backscreenState) {
    if (backscreenState == isBackscreenOpen_) return;
    isBackscreenOpen_ = backscreenState;
    HouseAdManagerSeam* houseAds = HouseAdManagerSeam::Instance();
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    if (backscreenState) {
        wasPausedBeforeBackscreen_ = isPaused_;
        SetPausedState(true);
        if (houseAds) houseAds->RefreshBanners(0);
        if (screens) screens->SetScreen(ScreenType::Backscreen, false);
    } else {
        SetPausedState(wasPausedBeforeBackscreen_);
        if (houseAds) houseAds->RefreshBanners(0);
        if (screens) screens->HideScreen(ScreenType::Backscreen);
    }
}

bool GameFlow::GoBack() {
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    if (screens == nullptr || isBackscreenOpen_) return false;
    if (screens->IsScreenActive(ScreenType::Options)) return CloseOptionsScreen();
    const bool mapRunning = IsPickedMapRunning();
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

// --- Per frame ---

void GameFlow::Update(float deltaTime, bool ingame) {
    if (ingame) timeSinceLevelEnter_ += deltaTime;
    InputManagerSeam* input = InputManagerSeam::Instance();
    if (input == nullptr) return;
    // An open popup takes the back key (it closes in LateUpdate).
    const MessagePopupManagerSeam* popup = MessagePopupManagerSeam::Instance();
    wasPopupOpenInUpdate_ = popup != nullptr && popup->IsPopupVisible();
    if (!input->GetBackscreenKey() || wasPopupOpenInUpdate_) return;
    if (NativeBridgeSeam* bridge = NativeBridgeSeam::Instance()) bridge->HapticTap(1, true);
    if (!ingame || isPaused_) {
        if (!GoBack()) SetBackscreenState(!isBackscreenOpen_);
    } else {
        if (ScreenManagerSeam* screens = ScreenManagerSeam::Instance())
            screens->SetScreen(ScreenType::Pause, true);
        SetPausedState(true);
    }
}

void GameFlow::ShowStartScreen(bool isFirstSession) {
    AdManagerSeam* ads = AdManagerSeam::Instance();
    ScreenManagerSeam* screens = ScreenManagerSeam::Instance();
    // Without an ad manager nothing can record the answer; ask on the first launch only rather than on
    // every launch.
    const bool askConsent = ads != nullptr ? !ads->isGrantedPersonalisation() : isFirstSession;
    if (!askConsent) {
        if (screens) screens->SetScreen(ScreenType::Menu, true);
        if (ads) ads->ShowBannerAd(0, false);
    } else {
        if (screens) screens->SetScreen(ScreenType::AdPersonalisation, true);
        if (ads) ads->HideBannerAd(false);
    }
}

void GameFlow::AnswerPopupByKey() {
    // After every Update, so the screen under the popup did not take the same key press as well, and
    // only for a popup that was already open then (not one the same key press just opened).
    const bool wasOpen = wasPopupOpenInUpdate_;
    wasPopupOpenInUpdate_ = false;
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

void GameFlow::ClearTouchInput() {
    if (TouchControlsSeam* touch = TouchControlsSeam::Instance(); touch != nullptr && touch->HasJoystick())
        touch->ResetJoystickPosition();
    if (InputManagerSeam* input = InputManagerSeam::Instance())
        for (const char* axis :
             {"Vertical_TouchInput", "Lean_TouchInput", "Horizontal_TouchInput", "Acceleration"})
            input->SetAxis(axis, 0.0f);
}

}  // namespace hv::core
