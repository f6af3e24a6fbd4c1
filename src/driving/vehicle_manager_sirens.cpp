#include "driving/siren_handler.h"
#include "driving/vehicle_manager.h"
#include "engine/vehicle/vehicle_audio.h"
#include "hud/widgets/ingame_label_manager.h"

namespace hv::driving {

bool VehicleManager::HasActiveVehicleGotSiren() const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    return truck != nullptr && truck->Audio != nullptr && truck->Audio->HasSiren(SirenSource::Stinger);
}

bool VehicleManager::IsActiveVehicleSirenOn() const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    return HasActiveVehicleGotSiren() && truck->ActiveSirenType != SirenTypes::None;
}

SirenTypes VehicleManager::ActiveSirenType() const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    return truck != nullptr ? truck->ActiveSirenType : SirenTypes::None;
}

void VehicleManager::RefreshSirenLabel() {
    if (hud::IngameLabelManager* labels = core::GameContext::Of(*this).Find<hud::IngameLabelManager>())
        labels->UpdateLabel(hud::LabelType::Siren, "");
}

void VehicleManager::ChangeSirenType(SirenTypes type) {
    VehicleData* truck = GetActiveVehicleData();
    if (truck == nullptr) return;
    if (!HasActiveVehicleGotSiren()) type = SirenTypes::None;
    truck->ActiveSirenType = type;
    RefreshSirenLabel();
    onSirenChanged.Raise(type);
    for (auto& other : roster)
        if (other && other->CarScript && other->Audio) other->Audio->StopSirens();

    if (type == SirenTypes::None) {
        if (truck->Siren) truck->Siren->SetSirenState(false);
        return;
    }
    const SirenSource source = type == SirenTypes::Stinger ? SirenSource::Stinger
                               : type == SirenTypes::Wail  ? SirenSource::Wail
                                                           : SirenSource::Yelp;
    // A siren sound the truck lacks leaves the lights as they are.
    if (truck->Audio == nullptr || !truck->Audio->HasSiren(source)) return;
    truck->Audio->PlaySiren(source);
    if (truck->Siren) truck->Siren->SetSirenState(true);
}

void VehicleManager::NextSiren() {
    const VehicleData* truck = GetActiveVehicleData();
    if (truck == nullptr) return;
    switch (truck->ActiveSirenType) {
        case SirenTypes::None:
            ChangeSirenType(SirenTypes::Stinger);
            break;
        case SirenTypes::Stinger:
            ChangeSirenType(SirenTypes::Wail);
            break;
        case SirenTypes::Wail:
            ChangeSirenType(SirenTypes::Yelp);
            break;
        case SirenTypes::Yelp:
            ChangeSirenType(SirenTypes::None);
            break;
    }
}

}  // namespace hv::driving
