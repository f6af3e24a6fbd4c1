#include "driving/vehicle_data.h"

#include "driving/trailers/trailer_controller.h"
#include "driving/vehicle_handler.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"

namespace hv::driving {

void VehicleData::SetIsUnlocked(bool unlocked) {
    if (PreferenceStore* prefs = PreferenceStore::Instance())
        prefs->SetInt(LockStatusKey(TruckName), unlocked ? 1 : 0);
    isLocked_ = unlocked;
}

core::TrailerControlSeam* VehicleData::TrailerControl() {
    return TrailerControlRef.get();
}

Transform* VehicleData::VehicleTransform() {
    return Container ? &Container->transform() : nullptr;
}

core::RigidBodySeam* VehicleData::Body() {
    if (SelfRigidbody == nullptr) return nullptr;
    bodyAdapter_.Bind(SelfRigidbody);
    return &bodyAdapter_;
}

void VehicleData::ResetVehicle() {
    if (CarScript) CarScript->ResetVehicle();
}

std::vector<core::Bounds> VehicleData::AllChildBoxColliders() const {
    return CarScript ? CarScript->AllChildBoxBounds() : std::vector<core::Bounds>{};
}

void VehicleData::SetContainerActive(bool active) {
    if (Container) Container->SetActive(active);
}

}  // namespace hv::driving
