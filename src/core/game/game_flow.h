#pragma once

#include "core/game/game_manager_config.h"
#include "core/game/game_types.h"
#include "engine/core/routine.h"

namespace hv {
class Component;
}  // namespace hv

namespace hv::core {

// Where the player is: the menus or a map, free roam, on a job or paused; pause and mute through the
// time scale; the back screen and the back key; entering and leaving a map. The game manager owns one
// and runs it from its hooks; routines run on the game manager, so they end with it.
class GameFlow {
public:
    // Seconds of real time the level entry waits for its interstitial before going on without it.
    static constexpr float kMaxInterstitialWait = 3.0f;

    GameFlow(Component& host, const GameManagerConfig& config) : host_(host), config_(config) {}
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    GameState State() const { return gameState_; }
    RoamingState Roaming() const { return roaming_; }
    // Missions, trailers and rewards say when a job starts or ends.
    void SetRoaming(RoamingState state) { roaming_ = state; }
    bool IsPaused() const { return isPaused_; }
    bool IsMuted() const { return isMuted_; }
    bool IsBackscreenOpen() const { return isBackscreenOpen_; }
    // The map picked last (level select, play button); the one entered may still be another.
    int ActiveMapId() const { return activeMapId_; }
    // The map the truck was last put into by the level entry; -1 before the first entry.
    int EnteredMapId() const { return enteredMapId_; }
    // In a map, and it is the one picked: the road can be taken up again instead of entering anew.
    bool IsPickedMapRunning() const {
        return gameState_ == GameState::InMap && enteredMapId_ == activeMapId_;
    }
    bool IsInterstitialWanted() const { return isInterstitialWanted_; }
    // The play buttons ask for an interstitial at the next map entry.
    void SetInterstitialWanted(bool wanted) { isInterstitialWanted_ = wanted; }

    // Puts the flow in the state a map entry leaves, without its screens and waits, for scenes built
    // without them (unit tests, benchmarks).
    void SetMapStateDirectly(GameState state, int activeMapId, int enteredMapId);

    // --- Maps ---
    void SetMap(int mapId);
    void EnterGame();
    // The level-enter sequence; EnterGame starts it on the game manager.
    Routine LevelEnterRoutine();
    void CleanupLevel();

    // --- Pause, mute, back screen ---
    void SetPausedState(bool pauseState);
    void TogglePausedState() { SetPausedState(!isPaused_); }
    // Resumes with the clock at normal speed whatever it was before the pause (after a refuel).
    void ResumeAtFullSpeed();
    void PauseWithDelay();
    void SetMutedState(bool muted);
    void SetBackscreenState(bool backscreenState);
    void ToggleBackscreen() { SetBackscreenState(!isBackscreenOpen_); }
    // One step back from the menu screens that lead into a map: level select to the menu, truck select
    // to the level select (or back to the road in the map being played), the menu opened from the pause
    // screen back to it. False when the screen shown is none of those, so the back key opens the back
    // screen instead.
    bool GoBack();

    // --- Per frame, from the game manager's hooks ---
    // The back key: pauses in game, else steps back or opens the back screen. An open popup takes it.
    void Update(float deltaTime, bool ingame);
    // The first screen, over the yard's showroom the camera manager stages: the menu, or the consent
    // question when it was never answered.
    void ShowStartScreen(bool isFirstSession);
    // Esc and Enter answer a popup that was open before this frame's Update.
    void AnswerPopupByKey();

    // The touch axes and the on-screen joystick back at rest (focus lost, map left).
    static void ClearTouchInput();

private:
    Routine PauseWithDelayRoutine();
    void PrefillTraffic();

    Component& host_;
    const GameManagerConfig& config_;
    GameState gameState_ = GameState::Initialised;
    RoamingState roaming_ = RoamingState::FreeRoam;
    bool isPaused_ = false;
    // Counts resume requests, kept or not: a delayed pause drops itself when one came during its wait.
    unsigned resumeRequests_ = 0;
    bool isMuted_ = false;
    float timescaleBeforePause_ = 0.0f;
    bool wasMutedBeforePause_ = false;
    bool isInterstitialWanted_ = false;
    bool wasPausedBeforeBackscreen_ = false;
    bool isBackscreenOpen_ = false;
    int activeMapId_ = 0;
    int enteredMapId_ = -1;
    float timeSinceLevelEnter_ = 0.0f;
    bool wasPopupOpenInUpdate_ = false;
};

}  // namespace hv::core
