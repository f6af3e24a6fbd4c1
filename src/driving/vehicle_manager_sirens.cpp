/*
 * Switches the active truck's siren sound and lights and tells the HUD. NextSiren picks the
 * following type from the truck's activeSirenType, and ChangeSirenType stores it, redraws the
 * label, raises onSirenChanged and only then changes the sound and lights.
 */
#include "driving/siren_handler.h"
#include "driving/vehicle_manager.h"
#include "engine/vehicle/vehicle_audio.h"
#include "hud/widgets/ingame_label_manager.h"

namespace hv::driving {

bool VehicleManager::HasActiveVehicleGotSiren() const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    // The Stinger sound alone decides whether a truck counts as having a siren.
    return truck != nullptr && truck->audio != nullptr && truck->audio->HasSiren(SirenSource::Stinger);
}

bool VehicleManager::IsActiveVehicleSirenOn() const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    // The first test is true only for an existing truck, so the pointer can be read after it.
    return HasActiveVehicleGotSiren() && truck->activeSirenType != SirenTypes::None;
}

SirenTypes VehicleManager::ActiveSirenType() const {
    const VehicleData* truck = VehicleAt(activeVehicleId_);
    return truck != nullptr ? truck->activeSirenType : SirenTypes::None;
}

void VehicleManager::RefreshSirenLabel() {
    if (hud::IngameLabelManager* labels = core::GameContext::Of(*this).Find<hud::IngameLabelManager>())
        labels->UpdateLabel(hud::LabelType::Siren, "");
}

void VehicleManager::ChangeSirenType(SirenTypes type) {
    VehicleData* truck = GetActiveVehicleData();
    if (truck == nullptr) return;
    if (!HasActiveVehicleGotSiren()) type = SirenTypes::None;
    // Stored even if the truck lacks this sound, so NextSiren still moves on: Wail without its
    // sound is followed by Yelp.
    truck->activeSirenType = type;
    RefreshSirenLabel();
    onSirenChanged.Raise(type);
    // Silences the whole roster first, so a new siren replaces the old one instead of playing over
    // it.
    for (auto& other : roster)
        if (other && other->carScript && other->audio) other->audio->StopSirens();

    if (type == SirenTypes::None) {
        if (truck->siren) truck->siren->SetSirenState(false);
        return;
    }
    const SirenSource source = type == SirenTypes::Stinger ? SirenSource::Stinger
                               : type == SirenTypes::Wail  ? SirenSource::Wail
                                                           : SirenSource::Yelp;
    // A siren sound the truck lacks leaves the lights as they are.
    if (truck->audio == nullptr || !truck->audio->HasSiren(source)) return;
    truck->audio->PlaySiren(source);
    if (truck->siren) truck->siren->SetSirenState(true);
}

// Cycles None, Stinger, Wail, Yelp and back to None. On a truck without a siren the step to
// Stinger is turned into None, so it stays off.
void VehicleManager::NextSiren() {
    const VehicleData* truck = GetActiveVehicleData();
    if (truck == nullptr) return;
    switch (truck->activeSirenType) {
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
