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
void Show(GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}
void Write(ui::UiLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}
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

void TruckSelectUpdater::OnEnable() {
    if (const VehicleManager* vehicles = VehicleManager::Instance())
        SelectedVehicleIndex = vehicles->ActiveVehicleIndex();
    Refresh();
    if (core::GameManager* game = core::GameManager::Instance()) game->SetIngameTruckSelectFlashState(false);
}

std::string TruckSelectUpdater::MilesDrivenText(double total, double session) {
    return fmt::format(
        "[FFEE00][b]{:.2f}[/b][-] total miles driven\n[sup][FFBB00]{:.2f}[-] this session[/sup]", total,
        session);
}

std::string TruckSelectUpdater::SpecsTextOf(const content::TruckDef& def) {
    constexpr double kMphPerMetrePerSecond = 2.2369363;
    return fmt::format("Top speed  [FFD24A]{:.0f} mph[-]\nFuel tank  [FFD24A]{:.0f} mi[-]",
                       def.topSpeed * kMphPerMetrePerSecond, def.fuelTankMiles);
}

std::string TruckSelectUpdater::StateTextOf(bool unlocked, bool usable, int price, double milesNeeded) {
    if (unlocked) return "[8CE08C]Unlocked[-]";
    if (!usable) return fmt::format("[FF8C6A]Drive {:.1f} more mi[-]", milesNeeded);
    return fmt::format("[FFD24A]{} coins[-]", FormatThousands(price));
}

void TruckSelectUpdater::Refresh() {
    VehicleManager* vehicles = VehicleManager::Instance();
    if (vehicles == nullptr) return;
    const CurrencyManager* cash = CurrencyManager::Instance();
    MilesText = MilesDrivenText(vehicles->TotalDriveDistance(), vehicles->TotalDriveDistanceSession());
    CoinsLabelText = "[b]" + FormatThousands(cash ? cash->CurrentCurrencyAmount() : 0) + "[/b]";
    const VehicleData* selected = vehicles->VehicleAt(SelectedVehicleIndex);
    PriceText = "[b]" + FormatThousands(selected ? selected->PriceToUnlock : 0) + "[/b]";
    Write(MilesDrivenLabel, MilesText);
    Write(CurrencyLabel, CoinsLabelText);
    Write(PriceToUnlock, PriceText);

    for (TruckSelection& tile : TruckOptions) {
        Show(tile.SelectedOverlay, tile.TruckId == SelectedVehicleIndex);
        const bool usable =
            vehicles->VehicleAt(tile.TruckId) != nullptr && vehicles->CanUseVehicle(tile.TruckId);
        tile.BottomText = usable ? std::string(core::TouchOrKeys("Unlocked! Tap to use this car!",
                                                                 "Unlocked! Click to use this car!"))
                                 : fmt::format("Drive {:.2f} more miles to unlock!",
                                               vehicles->MilesNeededVehicle(tile.TruckId));
        Write(tile.BottomLabel, tile.BottomText);
        Show(tile.DarkOverlay, !usable);
        Show(tile.LockOverlay, !usable);
    }
    if (selected == nullptr) return;
    PlayOffered = selected->IsUnlocked();
    TitleText = "[b]" + selected->TruckName + "[/b]";
    Write(TruckTitle, TitleText);
    const auto specAt = static_cast<std::size_t>(SelectedVehicleIndex);
    SpecsText = specAt < Specs.size() ? SpecsTextOf(Specs[specAt]) : std::string();
    Write(SpecsLabel, SpecsText);
    StateText = StateTextOf(PlayOffered, vehicles->CanUseVehicle(SelectedVehicleIndex),
                            selected->PriceToUnlock, vehicles->MilesNeededVehicle(SelectedVehicleIndex));
    Write(StateLabel, StateText);
    if (PlayHandler != nullptr) PlayHandler->IntPassParameter = SelectedVehicleIndex;
    if (UnlockHandler != nullptr) UnlockHandler->IntPassParameter = SelectedVehicleIndex;
    Bar(SpeedBar, selected->ArbirarySpeedValuePercent);
    Bar(AcceleraitonBar, selected->ArbiraryAccelerationValuePercent);
    Bar(HandlingBar, selected->ArbiraryHandlingValuePercent);
    Show(PlayButton, PlayOffered);
    Show(UnlockButton, !PlayOffered);
}

}  // namespace hv::driving
