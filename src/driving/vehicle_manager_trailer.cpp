/*
 * Connects the manager to the trailer coupling and handles the trailer buttons, the link lock and
 * the two ways back to a start position. Coupling calls are passed to TrailerCouplingManager and
 * do nothing, or return false, without one. FlipVehicle restarts the level through the game flow,
 * whereas TeleportToYardWithoutReset moves the truck behind the loading screen and leaves mission
 * and level alone. The link lock and the teleport are coroutines, so they finish after the call
 * that started them has returned.
 */
#include "core/game/game_manager.h"
#include "core/seams/camera_manager_seam.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/touch_controls_seam.h"
#include "driving/mission_damage_seam.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/trailers/trailer_handler.h"
#include "driving/vehicle_handler.h"
#include "driving/vehicle_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/joint.h"

namespace hv::driving {

namespace {
// Buttons are optional, so null is accepted, and an object already in the wanted state is left
// untouched.
void SetShown(GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

void VehicleManager::ShowTrailerLinkedButtons() {
    SetShown(repairTrailerButton, false);
    SetShown(unlinkTrailerButton, true);
    // A trailer with a special action (a tipper, a crane) shows its button; none does yet.
    SetShown(specialActionButton, false);
}

void VehicleManager::ShowTrailerUnlinkedButtons() {
    SetShown(repairTrailerButton, true);
    SetShown(unlinkTrailerButton, false);
    SetShown(specialActionButton, false);
}

// Repair and unlink share one choice: showing one hides the other.
void VehicleManager::SetTrailerRepairButton(bool active) {
    SetShown(repairTrailerButton, active);
    SetShown(unlinkTrailerButton, !active);
}

void VehicleManager::ShowIndicatorArrow() {
    SetShown(linkButtonIndicatorArrow, true);
}
void VehicleManager::HideIndicatorArrow() {
    SetShown(linkButtonIndicatorArrow, false);
}

namespace {
TrailerCouplingManager* Coupling() {
    return TrailerCouplingManager::Instance();
}
// A null vehicle stands for the active truck. The result is null without a coupling manager.
TrailerHandler* HandlerOf(core::VehicleSeam* vehicle) {
    TrailerCouplingManager* coupling = Coupling();
    if (coupling == nullptr) return nullptr;
    return vehicle != nullptr ? coupling->HandlerFor(*vehicle) : coupling->ActiveHandler();
}
}  // namespace

void VehicleManager::ToggleSpecialAction() {
    if (TrailerCouplingManager* coupling = Coupling()) coupling->ToggleSpecialAction();
}

bool VehicleManager::LinkTrailer() {
    TrailerCouplingManager* coupling = Coupling();
    return coupling != nullptr && coupling->LinkTrailer();
}

void VehicleManager::UnlinkTrailer() {
    if (TrailerCouplingManager* coupling = Coupling()) coupling->UnlinkTrailer();
    if (VehicleData* truck = GetActiveVehicleData()) {
        // Cleared after the coupling has unlinked, and even without a coupling manager, so the
        // truck keeps no pointer to a trailer it no longer pulls.
        truck->trailerContainer = nullptr;
        truck->trailerControlRef = nullptr;
    }
    ShowTrailerUnlinkedButtons();
}

Routine VehicleManager::ResetTrailer(bool playerCalled, core::VehicleSeam* vehicle) {
    TrailerCouplingManager* coupling = Coupling();
    if (coupling == nullptr) co_return;
    co_await coupling->ResetTrailer(playerCalled, HandlerOf(vehicle));
}

void VehicleManager::RespawnTrailerItems(core::VehicleSeam* vehicle) {
    if (TrailerCouplingManager* coupling = Coupling()) coupling->RespawnTrailerItems(HandlerOf(vehicle));
}

// Acts on the given truck, not the active one; OnVehicleChanged uses it for the truck being left.
// Another vehicle type or a truck without a container is ignored.
void VehicleManager::DestroyJoint(core::VehicleSeam& vehicle) {
    auto* truck = dynamic_cast<VehicleData*>(&vehicle);
    if (truck == nullptr || truck->container == nullptr) return;
    if (ConfigurableJoint* joint = truck->container->GetComponent<ConfigurableJoint>())
        world().Destroy(*joint);
    // A respawn or a truck change takes the trailer away without a break or an unlink: the truck drives
    // on with its own power, not the trailer's pulling limits.
    if (auto* hitch = truck->container->GetComponent<TrailerHandler>()) hitch->RestoreOwnPower();
}

bool VehicleManager::IsActiveVehicleCoupled() const {
    TrailerCouplingManager* coupling = Coupling();
    return coupling != nullptr && coupling->IsActiveVehicleCoupled();
}

void VehicleManager::DisableLinkingUnlinking() {
    // Stopping the earlier wait makes the lock run a full second from the last call. With calls at
    // 0 s and 0.6 s it opens at 1.6 s; the first routine would otherwise open it at 1 s.
    if (linkLockRoutine_) StopRoutine(linkLockRoutine_);
    linkLockRoutine_ = StartRoutine(DisableLinkingUnlinkingRoutine());
}

Routine VehicleManager::DisableLinkingUnlinkingRoutine() {
    linkingUnlinkingDisabled_ = true;
    // Real time, so a paused or slowed game clock does not stretch the lock.
    co_await WaitForSecondsRealtime{kLinkLockSeconds};
    linkingUnlinkingDisabled_ = false;
}

// Does not turn the truck over in place: it ends the mission, clears the level and enters the game
// again. The mission ends even if there is no truck to reset.
void VehicleManager::FlipVehicle() {
    if (MissionDamageSeam* mission = MissionDamageSeam::Instance()) mission->EndMissionSilently();
    VehicleData* truck = GetActiveVehicleData();
    if (truck == nullptr || truck->carScript == nullptr) return;
    if (core::GameManager* game = core::GameManager::Instance()) {
        // The old level has to be cleared before the game is entered again, or the cleanup would
        // hit the new one.
        game->Flow().CleanupLevel();
        game->Flow().EnterGame();
    }
}

void VehicleManager::RepairVehicle() {
    if (VehicleData* truck = GetActiveVehicleData(); truck && truck->carScript)
        truck->carScript->RepairVehicle();
}

void VehicleManager::TeleportToYardWithoutReset() {
    StartRoutine(SilentlyTeleportToYardRoutine());
}

Routine VehicleManager::SilentlyTeleportToYardRoutine() {
    if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
        screens->SetScreen(core::ScreenType::Loading, true);
    // Lets the frame with the loading screen finish before the truck disappears and moves.
    co_await EndOfFrame{};

    HideAllVehicles();
    VehicleData* truck = GetActiveVehicleData();
    const core::GameManager* game = core::GameManager::Instance();
    // The map id is checked against both ends of the list before it is used as an index, and the
    // entry itself may be null. With three spawn positions, ids 0 to 2 pass.
    if (truck != nullptr && game != nullptr && game->Flow().ActiveMapId() >= 0 &&
        game->Flow().ActiveMapId() < static_cast<int>(game->config.spawnPositions.size()) &&
        game->config.spawnPositions[game->Flow().ActiveMapId()]) {
        const Transform& spawn = *game->config.spawnPositions[game->Flow().ActiveMapId()];
        SpawnVehicle(truck, spawn.position(), spawn.rotation());
    }
    if (core::TouchControlsSeam* touch = core::TouchControlsSeam::Instance()) touch->SetCalibrationAngle();
    core::CameraManagerSeam* camera = core::CameraManagerSeam::Instance();
    if (camera) camera->SetCameraMode(core::CameraMode::Ingame);
    if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
        screens->SetScreen(core::ScreenType::Ingame, true);
    if (camera) {
        camera->SetCameraAngle(camera->CameraAngle(), false);
        // Set after the truck has been placed, so the camera starts from its new position; null is
        // passed without a truck.
        camera->SetInitialCamera(truck ? truck->camera3rdPerson : nullptr);
    }
    // Half a second of real time, so the hint comes up after the in-game screen is back.
    co_await WaitForSecondsRealtime{0.5f};
    if (core::IngameMessageManagerSeam* messages = core::IngameMessageManagerSeam::Instance())
        messages->ShowIngameMessage("Reverse up to a trailer and connect it to get a delivery job", 3.0f,
                                    0.2f, false, "UI-phone-active");
}

}  // namespace hv::driving
