#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/game/bounds.h"
#include "core/game/free_gift_history.h"
#include "core/game/game_context.h"
#include "core/game/game_flow.h"
#include "core/game/game_manager_config.h"
#include "core/game/game_types.h"
#include "core/game/interface_fitting.h"
#include "core/game/session_pacing.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/static_instance.h"

namespace hv::core {

class ButtonFlash;

// The game's spine, one per World. It owns the flow (menus or map, pause, back screen, entering a map),
// the session's pacing, the interface fitting and the free-gift history, and runs them from its hooks;
// itself it keeps the control method and handedness, the controller's in-game buttons, the persisted
// flags, the store links and the wrap-around map's teleport.
class GameManager : public Component, public WorldInstance<GameManager> {
public:
    // What the scene assembly sets before the first frame.
    GameManagerConfig config;

    GameFlow& Flow() { return flow_; }
    const GameFlow& Flow() const { return flow_; }
    SessionPacing& Pacing() { return pacing_; }
    const SessionPacing& Pacing() const { return pacing_; }
    InterfaceFitting& Fitting() { return fitting_; }
    const InterfaceFitting& Fitting() const { return fitting_; }
    FreeGiftHistory& Gifts() { return gifts_; }

    // --- Persisted flags (flushed on every write) ---
    bool IsFirstSession() const;
    void SetIsFirstSession(bool value);
    bool DontAskRatingAnymore();
    void SetDontAskRatingAnymore(bool value);
    int CompletedMissionsSuccessfullyCount();
    void SetCompletedMissionsSuccessfullyCount(int value);

    // --- Lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // --- Controls and handedness ---
    ControlMethods SelectedControlMethod() const { return selectedControlMethod_; }
    bool IsRightHandedMode() const { return isRightHandedMode_; }
    void SetControlMethod(ControlMethods inMethod);
    void SetHandedMode(bool wantRightHandedMode, bool isUserAction);
    void ToggleHandedMode() { SetHandedMode(!isRightHandedMode_, true); }
    void SetTouchUIMode();
    void SetControllerUIMode();
    void SetIngameTruckSelectFlashState(bool state) { SetFlash(config.truckSelectFlash, state); }
    void SetIngameRespawnButtonFlashState(bool state) { SetFlash(config.respawnButtonFlash, state); }
    void SetIngameUnlinkTrailerButtonFlashState(bool state) {
        SetFlash(config.unlinkTrailerButtonFlash, state);
    }
    void SetIngameRepairTrailerButtonFlashState(bool state) {
        SetFlash(config.repairTrailerButtonFlash, state);
    }

    // --- The wrap-around map and the truck ---
    Routine SeamlessTeleport(glm::vec3 movementAmount);
    void CarDestroyed();

    // --- Store links and the editions without ads ---
    void OpenMoreGamesLink();
    void OpenRateLink();
    void DisableAds();

    // --- Containment (world-space boxes, inclusive) ---
    static bool DoesBoxColFullyContainsTheColliders(const Bounds& targetBox,
                                                    const std::vector<Bounds>& itemCols);
    bool IsTrailerInsideTheDropOffZone() const;
    bool IsTruckInsideTheBox(const Bounds& theBox) const;

private:
    void OnSaveDataReady();
    void HandleControllerButtons();
    void SetFlash(ButtonFlash* flash, bool state);
    void OpenStoreLink(const std::string& url, std::string_view title, std::string_view body);

    // Declared after config: the parts read it.
    GameFlow flow_{*this, config};
    SessionPacing pacing_{*this};
    InterfaceFitting fitting_{*this};
    FreeGiftHistory gifts_;
    ControlMethods selectedControlMethod_ = ControlMethods::Joystick;
    bool isRightHandedMode_ = true;
    // Whether the first controller-toggled object started active: the touch layout's state.
    bool isTouchModeFirstObjectActive_ = false;
    Subscription<> saveReady_;
    // Released when the game manager is freed, as the hand-written unregister did.
    ManagerRegistration registration_;
    bool startScreenShown_ = false;
};

}  // namespace hv::core
