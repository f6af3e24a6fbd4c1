/*
 * Fills the vehicle-selection screen from the roster and the cash balance. OnEnable copies the
 * active vehicle's id into the selection and calls Refresh, which redraws the texts, then the
 * tiles, then the selected vehicle's title, bars and buttons. Refresh works from
 * SelectedVehicleIndex, so code that changes the selection must call it again for the screen to
 * follow.
 */
#include "driving/bike_select_updater.h"

#include <fmt/format.h>

#include "core/game/game_manager.h"
#include "driving/currency_manager.h"
#include "driving/number_text.h"
#include "driving/vehicle_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace hv::driving {

namespace {
void Show(GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}
void Write(ui::UiLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}
void Bar(ui::UiRect* bar, int percent) {
    if (bar == nullptr) return;
    // The cast comes before the division because integer division would turn 75 into 0 instead of
    // 0.75.
    bar->placement.anchorMax.x = static_cast<float>(percent) / 100.0f;
    bar->placement.offsetMax.x = -5.0f;
}
}  // namespace

void BikeSelectUpdater::Awake() {
    RegisterFirst(this);
}
void BikeSelectUpdater::OnDestroy() {
    Unregister(this);
}

void BikeSelectUpdater::OnEnable() {
    // Without a roster the previous selection stays.
    if (const VehicleManager* vehicles = VehicleManager::Instance())
        SelectedVehicleIndex = vehicles->ActiveVehicleId;
    Refresh();
    if (core::GameManager* game = core::GameManager::Instance()) game->SetIngameBikeSelectFlashState(false);
}

std::string BikeSelectUpdater::MilesDrivenText(double total, double session) {
    // Both distances are rounded to two decimals, so 12.5 reads 12.50.
    return fmt::format(
        "[FFEE00][b]{:.2f}[/b][-] total miles driven\n[sup][FFBB00]{:.2f}[-] this session[/sup]", total,
        session);
}

void BikeSelectUpdater::Refresh() {
    VehicleManager* vehicles = VehicleManager::Instance();
    if (vehicles == nullptr) return;
    const CurrencyManager* cash = CurrencyManager::Instance();
    MilesText = MilesDrivenText(vehicles->TotalDriveDistanceMiles, vehicles->TotalDriveDistanceSessionMiles);
    CoinsLabelText = "[b]" + driving::CoinsText(cash ? cash->CurrentCurrencyAmount() : 0) + "[/b]";
    // An index without a roster entry gives null here, and the price then shows as 0.
    const VehicleData* selected = vehicles->VehicleAt(SelectedVehicleIndex);
    PriceText = driving::CoinsText(selected ? selected->PriceToUnlock : 0);
    Write(MilesDrivenLabel, MilesText);
    Write(CurrencyLabel, CoinsLabelText);
    Write(PriceToUnlock, PriceText);

    for (BikeSelection& tile : BikeOptions) {
        Show(tile.SelectedOverlay, tile.BikeId == SelectedVehicleIndex);
        // The null test runs first, so CanUseVehicle is not asked about an id without a roster
        // entry.
        const bool usable =
            vehicles->VehicleAt(tile.BikeId) != nullptr && vehicles->CanUseVehicle(tile.BikeId);
        tile.BottomText = usable ? "Unlocked! Tap to use this car!"
                                 : fmt::format("Drive {:.2f} more miles to unlock!",
                                               vehicles->MilesNeededVehicle(tile.BikeId));
        Write(tile.BottomLabel, tile.BottomText);
        Show(tile.DarkOverlay, !usable);
        Show(tile.LockOverlay, !usable);
    }
    // The tiles are already redrawn at this point; without a selected entry, the title, bars and
    // buttons keep their earlier state.
    if (selected == nullptr) return;
    PlayOffered = selected->IsUnlocked();
    TitleText = selected->BikeName + (PlayOffered ? "[b] - UNLOCKED[/b]" : "[b] - LOCKED[/b]");
    Write(TruckTitle, TitleText);
    Bar(SpeedBar, selected->ArbirarySpeedValuePercent);
    Bar(AcceleraitonBar, selected->ArbiraryAccelerationValuePercent);
    Bar(HandlingBar, selected->ArbiraryHandlingValuePercent);
    // Both buttons follow PlayOffered, so showing one hides the other.
    Show(PlayButton, PlayOffered);
    Show(UnlockButton, !PlayOffered);
}

}  // namespace hv::driving
