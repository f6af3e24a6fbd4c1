/*
 * Turns the active truck's speed into the per-frame HUD text, odometer, fuel drain and mileage
 * unlocks. Update passes the frame time to TickDriving while the in-game screen is shown;
 * TickDriving works out the miles of this frame, adds them to both totals and hands the same step
 * to the fuel manager. Labels are rewritten only when their last shown value differs. Unlocks are
 * tested last, against the total that includes this frame.
 */
#include <fmt/format.h>
#include <cmath>

#include "core/game/game_manager.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "driving/fuel_manager.h"
#include "driving/ingame_screen.h"
#include "driving/vehicle_handler.h"
#include "driving/vehicle_manager.h"
#include "engine/core/frame_time.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_graphic.h"
#include "engine/vehicle/tyre_effects.h"

namespace hv::driving {

void VehicleManager::Update() {
    if (!IsIngameScreenShown()) return;
    TickDriving(time().deltaTime);
}

void VehicleManager::TickDriving(float deltaTime) {
    VehicleData* truck = GetActiveVehicleData();
    const float speed = GetSpeed();
    double step = 0.0;
    if (truck != nullptr && truck->carScript != nullptr) {
        const TyreEffects* tyres = truck->carScript->selfVehicleTireEffects;
        isCameraVelocityOverridden_ =
            tyres != nullptr && tyres->IsSkidding() && truck->camera3rdPerson != nullptr;
        // The direction keeps its last value after the skid ends, so readers must check the flag
        // first.
        if (isCameraVelocityOverridden_) cameraOverrideDirection_ = truck->camera3rdPerson->forward();
        // Halves round to even: 12.5 mph reads 12, 13.5 reads 14.
        const int shown = static_cast<int>(std::nearbyint(speed));
        if (shown != lastSpeed_) UpdateSpeedLabel(shown);
        // Miles this frame; reversing counts like driving forwards.
        step = std::fabs(static_cast<double>(speed) / 60.0 / 60.0 * deltaTime);
        // A single NaN or infinite step would stay in both totals for good.
        if (!std::isfinite(step)) step = 0.0;
    }
    // The label shows the odometer before this frame's step.
    const std::string distance = fmt::format("{:.2f}", totalDriveDistanceMiles_);
    if (distance != lastDriveDistance_) UpdateDriveDistanceLabel(distance);
    // The total is a double because steps are tiny: 60 mph for 1/60 s is about 0.00028 miles,
    // which a float near 10000 miles, with steps of about 0.001, would round away.
    totalDriveDistanceMiles_ += step;
    totalDriveDistanceSessionMiles_ += step;

    if (FuelManager* fuel = FuelManager::Instance()) {
        const core::GameManager* game = core::GameManager::Instance();
        if (game != nullptr && (game->config.isAndroidTvBuild || game->config.isPremiumBuild))
            fuel->ResetFuel();
        else
            fuel->DrainFuel(static_cast<float>(step));
    }
    if (unlockByMileage) UnlockTrucksDrivenFor();
}

void VehicleManager::UpdateSpeedLabel(int speed) {
    if (ingameSpeedometerLabel == nullptr) return;
    lastSpeed_ = speed;
    // The sign is dropped here, so reversing at -12 reads "12 mph".
    ingameSpeedometerLabel->SetText(std::to_string(std::abs(speed)) + " mph");
}

void VehicleManager::UpdateDriveDistanceLabel(const std::string& distance) {
    if (ingameTotalDriveDistanceLabel == nullptr) return;
    lastDriveDistance_ = distance;
    ingameTotalDriveDistanceLabel->SetText(distance + " miles");
}

// Driving far enough earns a truck without paying for it; the yard button flashes to say so.
void VehicleManager::UnlockTrucksDrivenFor() {
    for (auto& truck : roster) {
        // A threshold of 0 or less keeps a truck out of mileage unlocking.
        if (!truck || truck->IsUnlocked() || truck->mileageNeededToUse <= 0.0f) continue;
        // The index stored in the truck must match its roster slot, since both calls look the
        // truck up by it.
        if (MilesNeededVehicle(truck->vehicleIndexOnVehicleManagerList) > 0.0) continue;
        // Once unlocked, the truck is skipped by the check above, so the notice is not repeated
        // every frame.
        SetUnlocked(truck->vehicleIndexOnVehicleManagerList);
        if (core::IngameMessageManagerSeam* messages = core::IngameMessageManagerSeam::Instance())
            messages->ShowIngameMessage("New truck unlocked! " + truck->truckName, 5.0f, 1.0f, true,
                                        "UI-phone-active");
        if (core::GameManager* game = core::GameManager::Instance())
            game->SetIngameTruckSelectFlashState(true);
    }
}

}  // namespace hv::driving
