#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

enum class SirenTypes { None = 0, Stinger = 1, Wail = 2, Yelp = 3 };

// What the buttons and the truck-selection screen need of the truck roster beyond the game manager's seam.
class VehicleManagerScreensSeam : public WorldInstance<VehicleManagerScreensSeam> {
public:
    virtual ~VehicleManagerScreensSeam() = default;
    virtual void RepairVehicle() = 0;
    virtual bool HasActiveVehicleGotSiren() const = 0;
    virtual void SetSiren(SirenTypes siren) = 0;
    virtual bool CanUseVehicle(int index) const = 0;
    virtual void OnVehicleChanged(int index, bool isIngame) = 0;
    virtual double MilesNeededVehicle(int index) const = 0;
    virtual void LoadSavedVehicleSelection() = 0;
    virtual int ActiveVehicleIndex() const = 0;
    // The active truck's container holds a coupling joint.
    virtual bool IsActiveVehicleCoupled() const = 0;
    virtual bool LinkTrailer() = 0;
    virtual void DisableLinkingUnlinking() = 0;
    virtual int PriceToUnlock(int index) const = 0;
    virtual void SetUnlocked(int index) = 0;
    // The truck-selection screen's selected truck and its redraw.
    virtual void SetSelectedVehicleIndex(int index) = 0;
    virtual void RefreshVehicleSelectScreen() = 0;
};

}  // namespace hv::core
