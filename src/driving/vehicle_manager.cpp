/*
 * Keeps the active truck, the unlock flags and the odometer in step with the preference store and
 * the save data, and places trucks in the world. Awake loads the odometer and unlocks, hides the
 * trucks and applies the saved selection once the save data is ready. A change of truck runs
 * through OnVehicleChanged, which moves activeVehicleId_, while SpawnVehicle does the placing;
 * both raise onActiveVehicleChanged. Lookups go through VehicleAt, whose null result for a bad
 * index has to be checked. FixedUpdate keeps the velocity snapshot that
 * RestoreLastPlayerVelocities writes back.
 */
#include "driving/vehicle_manager.h"

#include <cmath>

#include "core/game/game_manager.h"
#include "core/save/save_data_manager.h"
#include "core/seams/camera_manager_seam.h"
#include "driving/currency_manager.h"
#include "driving/fuel_manager.h"
#include "driving/vehicle_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/state_hash.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/preference_store.h"
#include "engine/vehicle/vehicle_controller.h"
#include "traffic/traffic_lane_manager.h"

namespace hv::driving {

void VehicleManager::Awake() {
    // A later manager leaves here before it loads or subscribes to anything, so two managers never
    // both answer the save-ready event.
    if (!registration_.KeepFirst<VehicleManager, core::VehicleManagerSeam, core::VehicleManagerScreensSeam,
                                 core::VehicleManagerHudSeam>(this)) {
        log::Warn("A second vehicle manager was created; the first one keeps the roster");
        return;
    }

    if (const PreferenceStore* prefs = PreferenceStore::Instance()) {
        const float stored = prefs->GetFloat(kDriveDistanceKey, 0.0f);
        // A corrupt odometer must not unlock every truck or poison the fuel drain.
        totalDriveDistanceMiles_ = std::isfinite(stored) && stored >= 0.0f ? stored : 0.0;
        // The valid path widens float to double exactly, so 12.5 compares equal and nothing is
        // logged. A stored -5 was replaced by 0 and differs; NaN differs from every number, so it
        // is logged too.
        if (stored != totalDriveDistanceMiles_)
            log::Error("Stored drive distance {} is not usable; starting at 0", stored);
    }
    // Must come before the saved selection is applied, because CanUseVehicle reads the unlock
    // flags set here.
    LoadUnlocks();
    for (auto& truck : roster)
        if (truck && truck->container) truck->container->SetActive(false);
    // Sets the tank for truck 0 now: ApplySavedSelection skips OnVehicleChanged when the saved
    // truck is already the active one, and the tank would then never be sized.
    if (VehicleData* truck = GetActiveVehicleData()) ApplyFuelTank(*truck);

    // Subscribing and then testing the flag covers both orders, save data that is ready before
    // this manager wakes and data that arrives later. If both paths run, the second finds the
    // selection already applied.
    saveReady_ = Subscription<>(core::SaveDataManager::onSaveDataReady, [this] { ApplySavedSelection(); });
    if (const core::SaveDataManager* save = core::SaveDataManager::Instance(); save && save->isSaveDataReady)
        ApplySavedSelection();
}

void VehicleManager::OnDestroy() {
    // The callback captures this, so the subscription has to end before the manager is gone.
    saveReady_.Reset();
    registration_.Release();
}

void VehicleManager::LoadUnlocks() {
    const PreferenceStore* prefs = PreferenceStore::Instance();
    for (auto& truck : roster) {
        if (!truck) continue;
        const std::string key = VehicleData::LockStatusKey(truck->truckName);
        // Only a stored 1 unlocks; a missing key, another value or no preference store leaves the
        // truck locked.
        const bool unlocked = prefs != nullptr && prefs->HasKey(key) && prefs->GetInt(key, 0) == 1;
        truck->SetIsUnlocked(unlocked);
    }
    // The starter truck is unlocked whatever was stored, so the fallback to truck 0 in
    // ApplySavedSelection lands on a usable one.
    if (!roster.empty() && roster.front()) roster.front()->SetIsUnlocked(true);
    if (PreferenceStore* store = PreferenceStore::Instance()) store->Save();
}

// The saved selection comes with the save data. A saved truck that is not usable (an edited or stale
// save) falls back to the starter truck rather than putting a locked truck on the road.
void VehicleManager::ApplySavedSelection() {
    const core::SaveDataManager* save = core::SaveDataManager::Instance();
    if (save == nullptr) return;
    int saved = save->playerAnalytics.lastSelectedVehicleId;
    if (!CanUseVehicle(saved)) {
        log::Warn("Saved truck {} cannot be used; selecting the starter truck", saved);
        saved = 0;
    }
    // Selects without placing: changePos is false, so the truck appears only with a later
    // SpawnVehicle.
    if (saved != activeVehicleId_) OnVehicleChanged(saved, false);
}

// Null for a negative index, one past the end, or an empty slot. With three trucks, 0 to 2 reach
// the roster and 3 gives null.
VehicleData* VehicleManager::VehicleAt(int index) {
    return index >= 0 && index < static_cast<int>(roster.size()) ? roster[index].get() : nullptr;
}
const VehicleData* VehicleManager::VehicleAt(int index) const {
    return index >= 0 && index < static_cast<int>(roster.size()) ? roster[index].get() : nullptr;
}
VehicleData* VehicleManager::GetActiveVehicleData() {
    return VehicleAt(activeVehicleId_);
}

VehicleController* VehicleManager::ActiveController() {
    VehicleData* truck = GetActiveVehicleData();
    return truck ? truck->controller : nullptr;
}

// Keeps one entry per slot, null for an empty one, so positions match roster indices. The roster
// still owns the trucks.
std::vector<core::VehicleSeam*> VehicleManager::Vehicles() {
    std::vector<core::VehicleSeam*> out;
    out.reserve(roster.size());
    for (auto& truck : roster) out.push_back(truck.get());
    return out;
}

bool VehicleManager::CanUseVehicle(int vehicleId) const {
    const VehicleData* truck = VehicleAt(vehicleId);
    if (truck == nullptr) {
        log::Error("out of range :{}", vehicleId);
        return false;
    }
    return truck->IsUnlocked();
}

// Falls to zero or below once the threshold is driven: 100 miles needed and 120 driven gives -20.
// An index without a truck gives 0 as well.
double VehicleManager::MilesNeededVehicle(int vehicleId) const {
    const VehicleData* truck = VehicleAt(vehicleId);
    return truck ? truck->mileageNeededToUse - totalDriveDistanceMiles_ : 0.0;
}

int VehicleManager::PriceToUnlock(int index) const {
    const VehicleData* truck = VehicleAt(index);
    return truck ? truck->priceToUnlock : 0;
}

// Checks neither price nor mileage and takes no money; the caller has to settle that first.
void VehicleManager::SetUnlocked(int index) {
    VehicleData* truck = VehicleAt(index);
    if (truck == nullptr) return;
    truck->SetIsUnlocked(true);
    if (PreferenceStore* prefs = PreferenceStore::Instance()) prefs->Save();
}

bool VehicleManager::IsTherePurchasableTruck() const {
    const CurrencyManager* cash = CurrencyManager::Instance();
    const int balance = cash ? cash->CurrentCurrencyAmount() : 0;
    for (const auto& truck : roster)
        if (truck && !truck->IsUnlocked() && truck->priceToUnlock < balance) return true;
    return false;
}

void VehicleManager::OnVehicleChanged(int newVehicleId, bool changePos) {
    // Has to run before activeVehicleId_ moves, while GetActiveVehicleData still returns the truck
    // being left.
    if (VehicleData* current = GetActiveVehicleData()) DestroyJoint(*current);
    ShowTrailerUnlinkedButtons();
    SaveDriveDistance();
    if (VehicleData* next = VehicleAt(newVehicleId)) {
        const int oldId = activeVehicleId_;
        // The index moves before SpawnVehicle raises its events, so a listener that asks for the
        // active truck already gets the new one.
        activeVehicleId_ = newVehicleId;
        if (VehicleData* old = VehicleAt(oldId); old != nullptr && old->container != nullptr) {
            const glm::vec3 position = old->container->transform().position();
            const glm::quat rotation = old->container->transform().rotation();
            // The old truck is hidden in either case. With changePos the new one takes over its
            // pose, copied above; without it nothing here shows the new truck.
            old->container->SetActive(false);
            if (changePos) SpawnVehicle(next, position, rotation);
        }
        ApplyFuelTank(*next);
        if (core::SaveDataManager* save = core::SaveDataManager::Instance()) {
            // The same field that ApplySavedSelection reads, so the choice carries over to the
            // next start.
            save->playerAnalytics.lastSelectedVehicleId = newVehicleId;
            save->SaveSingle(core::SaveDataTypes::SavedData_Analytics);
        }
        RefreshSirenLabel();
        // With changePos this can be the second raise for one change, after the one in
        // SpawnVehicle; by now the fuel tank and the save are up to date too.
        onActiveVehicleChanged.Raise(*next);
    } else {
        log::Warn("Selected player vehicle does not exist in the PlayerVehicles list!");
    }
    if (core::CameraManagerSeam* camera = core::CameraManagerSeam::Instance())
        camera->SetCameraAngle(camera->CameraAngle(), false);
}

// Unlike ApplySavedSelection, runs the whole change even if the saved truck is already active.
// Without save data it takes the starter truck.
void VehicleManager::LoadSavedVehicleSelection() {
    const core::SaveDataManager* save = core::SaveDataManager::Instance();
    OnVehicleChanged(save ? save->playerAnalytics.lastSelectedVehicleId : 0, false);
}

void VehicleManager::ApplyFuelTank(const VehicleData& truck) {
    if (FuelManager* fuel = FuelManager::Instance()) fuel->SetTankSize(truck.fuelTankMiles);
}

void VehicleManager::HideAllVehicles() {
    for (auto& truck : roster)
        if (truck && truck->container) truck->container->SetActive(false);
}

void VehicleManager::SpawnVehicle(core::VehicleSeam& vehicle, const glm::vec3& position,
                                  const glm::quat& rotation) {
    // A vehicle of another type casts to null, which the pointer overload takes as the active
    // truck.
    SpawnVehicle(dynamic_cast<VehicleData*>(&vehicle), position, rotation);
}

void VehicleManager::TellTrafficAboutPlayer(VehicleData& truck) {
    if (TrafficLaneManager* traffic = WorldInstance<TrafficLaneManager>::Instance();
        traffic && truck.container)
        traffic->SetActiveVehicle(&truck.container->transform());
}

// Null means the active truck. All trucks are hidden first, so at most one is left showing, and
// none if there is nothing to spawn. activeVehicleId_ stays as it is.
void VehicleManager::SpawnVehicle(VehicleData* vehicle, const glm::vec3& position,
                                  const glm::quat& rotation) {
    HideAllVehicles();
    VehicleData* truck = vehicle ? vehicle : GetActiveVehicleData();
    if (truck == nullptr || truck->container == nullptr) {
        log::Error("There is no truck to spawn");
        return;
    }
    TellTrafficAboutPlayer(*truck);
    RigidBody* body = truck->selfRigidbody;
    // The body is stopped and kinematic while the container jumps, so the old motion is not
    // carried to the new place.
    if (body) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->SetIsKinematic(true);
    }
    truck->container->transform().SetPositionAndRotation(position, rotation);
    truck->container->SetActive(true);
    if (body) {
        // Dynamic again, then zeroed once more so the truck starts from rest.
        body->SetIsKinematic(false);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    TellTrafficAboutPlayer(*truck);
    // The body is null for a truck without one, so listeners must accept null.
    onFollowTargetChanged.Raise(body);
    onActiveVehicleChanged.Raise(*truck);
}

bool VehicleManager::AmICloseToVehicle(const Transform& other, float proximity) const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    if (truck == nullptr || truck->container == nullptr) {
        log::Error("You are checking distance while there is no active vehicle");
        return false;
    }
    // Straight-line distance, so a difference in height counts too.
    return glm::distance(other.position(), truck->container->transform().position()) < proximity;
}

float VehicleManager::GetSpeed() const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    if (truck == nullptr || truck->carScript == nullptr) return 0.0f;
    // The sign is kept: 10 m/s reads about 22.4 mph, and the same speed in reverse about -22.4.
    return truck->carScript->GetSpeed() * kMetresPerSecondToMph;
}

float VehicleManager::ActiveControllerSpeed() const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    return truck != nullptr && truck->carScript != nullptr ? truck->carScript->GetSpeed() : 0.0f;
}

void VehicleManager::SaveDriveDistance() {
    PreferenceStore* prefs = PreferenceStore::Instance();
    if (prefs == nullptr) return;
    // The store takes a float; the running total stays a double in memory.
    prefs->SetFloat(kDriveDistanceKey, static_cast<float>(totalDriveDistanceMiles_));
    if (!prefs->Save()) log::Error("The drive distance could not be written to the preference store");
}

void VehicleManager::FixedUpdate() {
    VehicleData* truck = GetActiveVehicleData();
    if (truck == nullptr || truck->selfRigidbody == nullptr) return;
    // One snapshot for whichever truck is active at this physics step. Without a truck or body the
    // previous values stay.
    lastVelocity_ = truck->selfRigidbody->velocity();
    lastAngularVelocity_ = truck->selfRigidbody->angularVelocity();
}

void VehicleManager::RestoreLastPlayerVelocities() {
    VehicleData* truck = GetActiveVehicleData();
    if (truck == nullptr || truck->selfRigidbody == nullptr) return;
    truck->selfRigidbody->SetVelocity(lastVelocity_);
    truck->selfRigidbody->SetAngularVelocity(lastAngularVelocity_);
}

void VehicleManager::OnApplicationPause(bool) {
    // Saves on pausing and resuming alike, since TickDriving only adds to the total in memory.
    SaveDriveDistance();
}
void VehicleManager::OnApplicationQuit() {
    SaveDriveDistance();
}

void VehicleManager::HashState(StateHash& hash) const {
    hash.Add(activeVehicleId_);
    hash.Add(totalDriveDistanceMiles_);
    hash.Add(totalDriveDistanceSessionMiles_);
    // Stays -1 as long as no speedometer label is set, because UpdateSpeedLabel returns before
    // storing the speed.
    hash.Add(lastSpeed_);
    hash.Add(linkingUnlinkingDisabled_);
    for (const auto& truck : roster) {
        hash.Add(truck->IsUnlocked());
        hash.Add(static_cast<int>(truck->activeSirenType));
    }
}

}  // namespace hv::driving
