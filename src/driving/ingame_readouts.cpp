/*
 * Polls the currency and fuel managers every frame and rewrites a label only when its value
 * differs from the one last shown. Both remembered values start at -1, so an ordinary first
 * reading of 0 is still written.
 */
#include "driving/ingame_readouts.h"

#include <cmath>
#include <string>

#include "driving/currency_manager.h"
#include "driving/fuel_manager.h"
#include "engine/ui/ui_graphic.h"

namespace hv::driving {

void IngameReadouts::Update() {
    if (const CurrencyManager* cash = CurrencyManager::Instance(); cash != nullptr && cashLabel != nullptr) {
        if (cash->Currency() != shownCash_) {
            shownCash_ = cash->Currency();
            cashLabel->SetText("[b][FFD24A]" + cash->BalanceText() + "[-][/b]");
        }
    }
    if (const FuelManager* fuel = FuelManager::Instance(); fuel != nullptr && fuelRangeLabel != nullptr) {
        // Whole miles, rounded up: "0 mi" only once the tank is really dry.
        const int miles = static_cast<int>(std::ceil(std::max(fuel->RemainingFuel(), 0.0f) - 1e-3f));
        // The small amount taken off before rounding up absorbs float noise: 3.0005 miles reads 3,
        // while 3.2 reads 4.
        if (miles != shownMiles_) {
            shownMiles_ = miles;
            fuelRangeLabel->SetText("[b]" + std::to_string(miles) + " mi[/b]");
        }
    }
}

}  // namespace hv::driving
