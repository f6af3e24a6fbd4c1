/*
 * Forwards roster requests to the truck's scene objects, giving null or an empty list when the
 * object is absent. The unlocked flag is the one value written here, to both the preferences and
 * the member.
 */
#include "driving/vehicle_data.h"

#include "driving/trailers/trailer_controller.h"
#include "driving/vehicle_handler.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"

namespace hv::driving {

// Without a preference store the flag still changes, but nothing is saved.
void VehicleData::SetIsUnlocked(bool unlocked) {
    if (PreferenceStore* prefs = PreferenceStore::Instance())
        prefs->SetInt(LockStatusKey(truckName), unlocked ? 1 : 0);
    isLocked_ = unlocked;
}

core::TrailerControlSeam* VehicleData::TrailerControl() {
    return trailerControlRef.get();
}

Transform* VehicleData::VehicleTransform() {
    return container ? &container->transform() : nullptr;
}

// Rebinds on every call, so the adapter follows selfRigidbody. The pointer belongs to this object
// and must not outlive it.
core::RigidBodySeam* VehicleData::Body() {
    if (selfRigidbody == nullptr) return nullptr;
    bodyAdapter_.Bind(selfRigidbody);
    return &bodyAdapter_;
}

void VehicleData::ResetVehicle() {
    if (carScript) carScript->ResetVehicle();
}

std::vector<core::Bounds> VehicleData::AllChildBoxColliders() const {
    return carScript ? carScript->AllChildBoxBounds() : std::vector<core::Bounds>{};
}

void VehicleData::SetContainerActive(bool active) {
    if (container) container->SetActive(active);
}

}  // namespace hv::driving
