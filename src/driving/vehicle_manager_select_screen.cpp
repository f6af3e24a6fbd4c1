#include "driving/bike_select_updater.h"
#include "driving/vehicle_manager.h"

namespace hv::driving {

void VehicleManager::SetSelectedVehicleIndex(int index) {
    if (BikeSelectUpdater* screen = BikeSelectUpdater::Instance()) screen->SelectedVehicleIndex = index;
}

void VehicleManager::RefreshVehicleSelectScreen() {
    if (BikeSelectUpdater* screen = BikeSelectUpdater::Instance()) screen->Refresh();
}

}  // namespace hv::driving
