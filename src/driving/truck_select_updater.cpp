/*
 * Turns the state of the vehicle and currency managers into the screen's texts, overlays and
 * buttons. Refresh does this in one pass, storing each text in a member before writing it to its
 * label. OnEnable chooses the active truck and then calls Refresh; code that changes
 * selectedVehicleIndex later has to call Refresh itself for the screen to follow. Widgets that
 * were never attached are null and are skipped by Show, Write and Bar.
 */
#include "driving/truck_select_updater.h"

#include <fmt/format.h>

#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/game/input_words.h"
#include "driving/currency_manager.h"
#include "driving/vehicle_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/number_text.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace hv::driving {

namespace {
// Compares first, so a repeated Refresh does not call SetActive on objects already in the wanted
// state.
void Show(GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}
void Write(ui::UiLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}
// Sizes the bar through its right anchor: 65 puts it at 0.65 of the parent's width, with the edge
// held 5 units short of that. Expects 0 to 100.
void Bar(ui::UiRect* bar, int percent) {
    if (bar == nullptr) return;
    bar->placement.anchorMax.x = static_cast<float>(percent) / 100.0f;
    bar->placement.offsetMax.x = -5.0f;
}
}  // namespace

void TruckSelectUpdater::Awake() {
    RegisterFirst(this);
}
void TruckSelectUpdater::OnDestroy() {
    Unregister(this);
}

// Each opening starts from the truck in use, dropping whatever was being browsed. Without a
// vehicle manager the old index stays.
void TruckSelectUpdater::OnEnable() {
    if (const VehicleManager* vehicles = VehicleManager::Instance())
        selectedVehicleIndex = vehicles->ActiveVehicleIndex();
    Refresh();
    if (core::GameManager* game = core::GameManager::Instance()) game->SetIngameTruckSelectFlashState(false);
}

std::string TruckSelectUpdater::MilesDrivenText(double total, double session) {
    return fmt::format(
        "[FFEE00][b]{:.2f}[/b][-] total miles driven\n[sup][FFBB00]{:.2f}[-] this session[/sup]", total,
        session);
}

// A topSpeed of 30 m/s gives 67.1 and reads "67 mph".
std::string TruckSelectUpdater::SpecsTextOf(const content::TruckDef& def) {
    constexpr double kMphPerMetrePerSecond = 2.2369363;
    return fmt::format("Top speed  [FFD24A]{:.0f} mph[-]\nFuel tank  [FFD24A]{:.0f} mi[-]",
                       def.topSpeed * kMphPerMetrePerSecond, def.fuelTankMiles);
}

// The order of the tests matters: an unlocked truck reads so whatever its mileage, and the price
// appears only for a locked truck that is already usable. 12.34 miles to go reads "Drive 12.3 more
// mi".
std::string TruckSelectUpdater::StateTextOf(bool unlocked, bool usable, int price, double milesNeeded) {
    if (unlocked) return "[8CE08C]Unlocked[-]";
    if (!usable) return fmt::format("[FF8C6A]Drive {:.1f} more mi[-]", milesNeeded);
    return fmt::format("[FFD24A]{} coins[-]", FormatThousands(price));
}

void TruckSelectUpdater::Refresh() {
    VehicleManager* vehicles = VehicleManager::Instance();
    if (vehicles == nullptr) return;
    const CurrencyManager* cash = CurrencyManager::Instance();
    milesText = MilesDrivenText(vehicles->TotalDriveDistance(), vehicles->TotalDriveDistanceSession());
    coinsLabelText = "[b]" + FormatThousands(cash ? cash->CurrentCurrencyAmount() : 0) + "[/b]";
    const VehicleData* selected = vehicles->VehicleAt(selectedVehicleIndex);
    priceText = "[b]" + FormatThousands(selected ? selected->priceToUnlock : 0) + "[/b]";
    Write(milesDrivenLabel, milesText);
    Write(currencyLabel, coinsLabelText);
    Write(priceToUnlock, priceText);

    for (TruckSelection& tile : truckOptions) {
        Show(tile.selectedOverlay, tile.truckId == selectedVehicleIndex);
        // The null test comes first, so CanUseVehicle is not asked about a tile that has no truck.
        const bool usable =
            vehicles->VehicleAt(tile.truckId) != nullptr && vehicles->CanUseVehicle(tile.truckId);
        tile.bottomText = usable ? std::string(core::TouchOrKeys("Unlocked! Tap to use this car!",
                                                                 "Unlocked! Click to use this car!"))
                                 : fmt::format("Drive {:.2f} more miles to unlock!",
                                               vehicles->MilesNeededVehicle(tile.truckId));
        Write(tile.bottomLabel, tile.bottomText);
        // The overlays follow usability, not IsUnlocked, so a tile can be clear while its truck
        // still shows a price.
        Show(tile.darkOverlay, !usable);
        Show(tile.lockOverlay, !usable);
    }
    // Tiles are already up to date here. With no truck at the selected index, the title, bars and
    // buttons keep their last state.
    if (selected == nullptr) return;
    isPlayOffered = selected->IsUnlocked();
    titleText = "[b]" + selected->truckName + "[/b]";
    Write(truckTitle, titleText);
    const auto specAt = static_cast<std::size_t>(selectedVehicleIndex);
    // A specs list shorter than the roster gives an empty text instead of a read past its end.
    specsText = specAt < specs.size() ? SpecsTextOf(specs[specAt]) : std::string();
    Write(specsLabel, specsText);
    stateText = StateTextOf(isPlayOffered, vehicles->CanUseVehicle(selectedVehicleIndex),
                            selected->priceToUnlock, vehicles->MilesNeededVehicle(selectedVehicleIndex));
    Write(stateLabel, stateText);
    // Both handlers get the index, so whichever button is offered below carries the truck on
    // display.
    if (playHandler != nullptr) playHandler->intPassParameter = selectedVehicleIndex;
    if (unlockHandler != nullptr) unlockHandler->intPassParameter = selectedVehicleIndex;
    Bar(speedBar, selected->arbitrarySpeedValuePercent);
    Bar(accelerationBar, selected->arbitraryAccelerationValuePercent);
    Bar(handlingBar, selected->arbitraryHandlingValuePercent);
    Show(playButton, isPlayOffered);
    Show(unlockButton, !isPlayOffered);
}

}  // namespace hv::driving
