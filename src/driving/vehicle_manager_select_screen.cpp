/*
 * Hands the chosen index and redraw requests to the truck select screen; without one, both calls
 * do nothing.
 */
#include "driving/truck_select_updater.h"
#include "driving/vehicle_manager.h"

namespace hv::driving {

void VehicleManager::SetSelectedVehicleIndex(int index) {
    if (TruckSelectUpdater* screen = TruckSelectUpdater::Instance()) screen->selectedVehicleIndex = index;
}

void VehicleManager::RefreshVehicleSelectScreen() {
    if (TruckSelectUpdater* screen = TruckSelectUpdater::Instance()) screen->Refresh();
}

}  // namespace hv::driving
