#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/game/bounds.h"
#include "core/game/game_manager_config.h"
#include "core/game/game_types.h"
#include "core/game/local_date_time.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/static_instance.h"
#include "engine/platform/device_info.h"

namespace hv {
class GameObject;
class Transform;
}  // namespace hv

namespace hv::core {

class ButtonFlashSeam;
class SmartBannerSizeMatcherSeam;

// The game's spine: menu or map, free roam / mission / pause, pause and mute through the time scale,
// the back screen, the control method and handedness, entering a map, the teleport of the wrap-around
// map, safe-area fitting, and the timers that run for the whole session. It drives the other managers
// in order and skips those that are not in the scene.
class GameManager : public Component, public WorldInstance<GameManager> {
public:
    static constexpr int MaxRewardTimeRecordCount = 5;
    static constexpr float kInterstitialInterval = 120.0f;  // seconds of game time

    ~GameManager() override;

    // --- State ---
    GameState CurrentGameState = GameState::Initialised;
    RoamingState CurrentRoamingState = RoamingState::FreeRoam;
    bool IsPaused = false;
    bool IsMuted = false;
    ControlMethods SelectedControlMethod = ControlMethods::Joystick;
    float TimescaleBeforePause = 0.0f;
    bool MutedStateBeforePause = false;
    bool InterstitialWanted = false;
    float MaxInterstitialWaitTime = 3.0f;
    bool WasPausedBeforeBackscreen = false;
    bool IsBackscreenOpen = false;
    int ActiveMapID = 0;
    // The map the truck was last put into by the level-enter routine; -1 before the first entry.
    int EnteredMapID = -1;
    bool TouchModeFirstObjRef = false;
    float TimeSinceLevelEnter = 0.0f;
    float InterAdTimer = kInterstitialInterval;
    float RateTimer = 0.0f;
    bool IsOnline = false;
    bool IsRightHandedMode = true;
    int AnalyticsTotalRefuels = 0;
    int AnalyticsTotalInterstitialImpressions = 0;
    int AnalyticsTotalBannerImpressions = 0;
    bool HasTrailerBeenBroke = false;
    std::array<LocalDateTime, MaxRewardTimeRecordCount> RewardTimes = [] {
        std::array<LocalDateTime, MaxRewardTimeRecordCount> times;
        times.fill(MinimumDateTime());
        return times;
    }();
    int RewardTimesLength = 0;
    int maxFreeGiftAmount = 1000;
    DeviceOrientation lastOrientation = DeviceOrientation::Unknown;
    DeviceOrientation curOrientation = DeviceOrientation::Unknown;
    bool isReloadingUI = false;

    // What the scene assembly sets before the first frame.
    GameManagerConfig config;
    // The local clock; tests replace it.
    std::function<LocalDateTime()> Now = LocalNow;

    // --- Persisted flags (flushed on every write) ---
    bool IsFirstSession() const;
    void SetIsFirstSession(bool value);
    bool DontAskRatingAnymore();
    void SetDontAskRatingAnymore(bool value);
    int CompletedMissionsSuccessfullyCount();
    void SetCompletedMissionsSuccessfullyCount(int value);

    bool LinkingUnlinkingDisabled() const;
    void SetLinkingUnlinkingDisabled(bool value);
    // True once the pacing countdown has run out; restarts it.
    bool IsItTimeToShowIntersititialAd();

    // --- Lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // --- Flow ---
    void SetMap(int mapId);
    void EnterGame();
    void CleanupLevel();
    void SetPausedState(bool pauseState);
    void TogglePausedState() { SetPausedState(!IsPaused); }
    // Resumes with the clock at normal speed whatever it was before the pause (after a refuel).
    void ResumeAtFullSpeed();
    void PauseWithDelay();
    void SetMutedState(bool muted);
    void SetBackscreenState(bool backscreenState);
    void ToggleBackscreen() { SetBackscreenState(!IsBackscreenOpen); }
    // One step back from the menu screens that lead into a map: level select to the menu, truck select
    // to the level select (or back to the road in the map being played), the menu opened from the pause
    // screen back to it. False when the screen shown is none of those, so the back key opens the back
    // screen instead.
    bool GoBack();
    void SetControlMethod(ControlMethods inMethod);
    void SetHandedMode(bool wantRightHandedMode, bool isUserAction);
    void ToggleHandedMode() { SetHandedMode(!IsRightHandedMode, true); }
    void SetTouchUIMode();
    void SetControllerUIMode();
    Routine SeamlessTeleport(glm::vec3 movementAmount);
    void CarDestroyed();
    void SetIngameTruckSelectFlashState(bool state) { SetFlash(config.TruckSelectFlash, state); }
    void SetIngameRespawnButtonFlashState(bool state) { SetFlash(config.RespawnButtonFlash, state); }
    void SetIngameUnlinkTrailerButtonFlashState(bool state) {
        SetFlash(config.UnlinkTrailerButtonFlash, state);
    }
    void SetIngameRepairTrailerButtonFlashState(bool state) {
        SetFlash(config.RepairTrailerButtonFlash, state);
    }
    void OpenMoreGamesLink();
    void OpenRateLink();
    void DisableAds();

    // --- Containment (world-space boxes, inclusive) ---
    static bool DoesBoxColFullyContainsTheColliders(const Bounds& targetBox,
                                                    const std::vector<Bounds>& itemCols);
    bool IsTrailerInsideTheDropOffZone() const;
    bool IsTruckInsideTheBox(const Bounds& theBox) const;

    // --- Interface fitting ---
    void UpdateSafeArea(float avoidTopBanner, float avoidBottomBanner);
    void ResizeSafeAreaToAvoidBanner();
    void ResizeSafeAreaToCoverBannerArea() { UpdateSafeArea(0.0f, 0.0f); }
    void ForceUIReload(bool isIngameReload, bool notchedUIReload);
    // The insets applied by the last UpdateSafeArea (left, right, top, bottom), after clamping.
    glm::vec4 LastSafeAreaInsets() const { return lastInsets_; }

    // --- Network ---
    void IsThereInternetConnection();
    void ReloadRewardAdsWhenNetworkIsReachable();

    // --- Free-coins gift ---
    int GiftAmount();
    void GiveFreeCoinsGift();
    void SaveRewardTime();
    void LoadRewardTimes();
    int HowManyRewardsThereAreIn12Hours();

    // The level-enter sequence; EnterGame starts it.
    Routine LevelEnterRoutine();

private:
    void OnSaveDataReady();
    void ShowStartScreen();
    void AnswerPopupByKey();
    void ClearTouchInput();
    void HandleControllerButtons();
    void SetFlash(ButtonFlashSeam* flash, bool state);
    void OpenStoreLink(const std::string& url, std::string_view title, std::string_view body);
    void PrefillTraffic();
    Routine PauseWithDelayRoutine();
    Routine ReloadUIRoutine(bool notchedUIReload);
    Routine OrientationWatchRoutine();
    Routine OnlineCheckRoutine();

    std::vector<SmartBannerSizeMatcherSeam*> smartBannerMatchers_;
    Subscription<> saveReady_;
    glm::vec4 lastInsets_{0.0f};
    bool registered_ = false;
    bool startScreenShown_ = false;
    bool popupOpenInUpdate_ = false;
};

}  // namespace hv::core
