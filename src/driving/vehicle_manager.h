#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/game/game_context.h"
#include "core/seams/vehicle_manager_hud_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/vehicle_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/static_instance.h"

namespace hv {
class RigidBody;
class VehicleController;
}  // namespace hv
namespace hv::ui {
class UiLabel;
}

namespace hv::driving {

// The truck roster: which trucks are unlocked and which one is driven, where it is placed on map entry,
// speed and odometer (which also drains fuel), sirens, the in-game trailer buttons, and the short lock
// that keeps the link and unlink buttons from being pressed twice.
class VehicleManager : public Component,
                       public core::VehicleManagerSeam,
                       public core::VehicleManagerScreensSeam,
                       public core::VehicleManagerHudSeam,
                       public WorldInstance<VehicleManager> {
public:
    using WorldInstance<VehicleManager>::Instance;
    using WorldInstance<VehicleManager>::HasInstance;

    static constexpr float kMetresPerSecondToMph = 2.23694f;
    static constexpr const char* kDriveDistanceKey = "DriveDistance";
    static constexpr float kLinkLockSeconds = 1.0f;  // real time

    // --- Roster (filled by the scene assembly before the manager wakes) ---
    std::vector<std::unique_ptr<VehicleData>> roster;  // selection order; 0 is the starter truck
    // A locked truck whose mileage threshold has been driven becomes usable, with a notice.
    bool unlockByMileage = true;

    // --- Interface (optional, set by the scene assembly) ---
    ui::UiLabel* ingameSpeedometerLabel = nullptr;
    ui::UiLabel* ingameTotalDriveDistanceLabel = nullptr;
    GameObject* specialActionButton = nullptr;
    GameObject* repairTrailerButton = nullptr;
    GameObject* unlinkTrailerButton = nullptr;
    GameObject* linkButtonIndicatorArrow = nullptr;

    // While the tyres skid the chase camera looks along the truck's chase anchor instead of its motion.
    bool IsCameraVelocityOverridden() const { return isCameraVelocityOverridden_; }
    glm::vec3 CameraOverrideDirection() const { return cameraOverrideDirection_; }

    // The truck the camera should follow now (its body), raised on every spawn.
    static inline Event<RigidBody*> onFollowTargetChanged;
    // Raised after the active truck changed or was spawned.
    static inline Event<VehicleData&> onActiveVehicleChanged;
    // The siren label should be redrawn.
    static inline Event<SirenTypes> onSirenChanged;

    // --- Roster and selection ---
    VehicleData* GetActiveVehicleData();
    VehicleData* VehicleAt(int index);
    const VehicleData* VehicleAt(int index) const;
    // The active truck's controller, for the input step that drives it; nothing without a truck.
    VehicleController* ActiveController();
    bool CanUseVehicle(int vehicleId) const override;
    double MilesNeededVehicle(int vehicleId) const override;
    bool IsTherePurchasableTruck() const;
    void OnVehicleChanged(int newVehicleId, bool changePos) override;
    void LoadSavedVehicleSelection() override;
    void SpawnVehicle(VehicleData* vehicle, const glm::vec3& position, const glm::quat& rotation);
    void HideAllVehicles() override;
    bool AmICloseToVehicle(const Transform& other, float proximity) const;

    // --- Speed and distance ---
    float GetSpeed() const override;               // signed mph
    float ActiveControllerSpeed() const override;  // signed m/s, for the needle
    void UpdateSpeedLabel(int speed);
    void UpdateDriveDistanceLabel(const std::string& distance);
    void SaveDriveDistance() override;
    // One frame of the odometer, label and fuel work; the in-game update calls it.
    void TickDriving(float deltaTime);

    // --- Respawn, repair, teleport ---
    void FlipVehicle() override;
    void RepairVehicle() override;
    void TeleportToYardWithoutReset();

    // --- Sirens ---
    bool HasActiveVehicleGotSiren() const override;
    bool IsActiveVehicleSirenOn() const;
    SirenTypes ActiveSirenType() const override;
    void ChangeSirenType(SirenTypes type);
    void NextSiren();
    // The HUD's siren name only changes on request: after a siren change or a truck change.
    void RefreshSirenLabel();
    void SetSiren(SirenTypes siren) override { ChangeSirenType(siren); }

    // --- In-game trailer buttons ---
    void ShowTrailerLinkedButtons();
    void ShowTrailerUnlinkedButtons();
    void SetTrailerRepairButton(bool active);
    void ShowIndicatorArrow();
    void HideIndicatorArrow();
    void SetSpecialActionButtonSprite(const std::string& spriteName) {
        specialActionSpriteName_ = spriteName;
    }

    // --- Coupling entry points (the trailer coupling fills these in) ---
    void ToggleSpecialAction() override;
    bool LinkTrailer() override;
    void UnlinkTrailer() override;
    Routine ResetTrailer(bool playerCalled, core::VehicleSeam* vehicle) override;
    void RespawnTrailerItems(core::VehicleSeam* vehicle) override;
    void DestroyJoint(core::VehicleSeam& vehicle) override;
    bool IsActiveVehicleCoupled() const override;

    // --- Link/unlink lock ---
    bool LinkingUnlinkingDisabled() const override { return linkingUnlinkingDisabled_; }
    void SetLinkingUnlinkingDisabled(bool disabled) override { linkingUnlinkingDisabled_ = disabled; }
    void DisableLinkingUnlinking() override;

    // --- Velocity snapshot ---
    void RestoreLastPlayerVelocities();

    // --- core seams ---
    std::vector<core::VehicleSeam*> Vehicles() override;
    core::VehicleSeam* GetActiveVehicle() override { return GetActiveVehicleData(); }
    void SpawnVehicle(core::VehicleSeam& vehicle, const glm::vec3& position,
                      const glm::quat& rotation) override;
    double TotalDriveDistanceSession() const override { return totalDriveDistanceSessionMiles_; }
    double TotalDriveDistance() const override { return totalDriveDistanceMiles_; }
    int ActiveVehicleIndex() const override { return activeVehicleId_; }
    int PriceToUnlock(int index) const override;
    void SetUnlocked(int index) override;
    void SetSelectedVehicleIndex(int index) override;
    void RefreshVehicleSelectScreen() override;

    // --- Lifecycle ---
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void HashState(StateHash& hash) const override;

private:
    void LoadUnlocks();
    void ApplySavedSelection();
    void UnlockTrucksDrivenFor();
    void ApplyFuelTank(const VehicleData& truck);
    void TellTrafficAboutPlayer(VehicleData& truck);
    Routine DisableLinkingUnlinkingRoutine();
    Routine SilentlyTeleportToYardRoutine();

    int activeVehicleId_ = 0;
    double totalDriveDistanceMiles_ = 0.0;  // persisted odometer over all trucks
    double totalDriveDistanceSessionMiles_ = 0.0;
    std::string specialActionSpriteName_;
    int lastSpeed_ = -1;
    std::string lastDriveDistance_;
    glm::vec3 lastVelocity_{0.0f}, lastAngularVelocity_{0.0f};
    bool isCameraVelocityOverridden_ = false;
    glm::vec3 cameraOverrideDirection_{0.0f, 0.0f, 1.0f};
    bool linkingUnlinkingDisabled_ = false;
    RoutineHandle linkLockRoutine_;
    Subscription<> saveReady_;
    core::ManagerRegistration registration_;
};

}  // namespace hv::driving
