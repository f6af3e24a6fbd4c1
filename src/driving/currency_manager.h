#pragma once

#include <string>
#include <vector>

#include "core/game/game_context.h"
#include "core/seams/currency_manager_screens_seam.h"
#include "core/seams/currency_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::driving {

// The player's coins and the lifetime total earned, written through to the preference store on every
// change, and every coin label of the interface kept current.
class CurrencyManager : public Component,
                        public core::CurrencyManagerSeam,
                        public core::CurrencyManagerScreensSeam,
                        public WorldInstance<CurrencyManager> {
public:
    using WorldInstance<CurrencyManager>::Instance;
    using WorldInstance<CurrencyManager>::HasInstance;

    static constexpr const char* kCurrencyKey = "Currency";
    static constexpr const char* kTotalCurrencyKey = "TotalCurrency";

    std::vector<ui::UiLabel*> currencyLabels;

    int CurrentCurrencyAmount() const { return currentCurrencyAmount_; }
    void SetCurrentCurrencyAmount(int amount);
    // Both report the new balance through CurrentCurrencyAmount(). Callers check prices before removing;
    // a removal is not refused here.
    void AddCurrency(int amount) override;
    void RemoveCurrency(int amount) override;
    // Lifetime coins earned; creates the stored total with 0 the first time it is missing.
    int TotalEarnedAmount();

    int LoadCurrency();
    void SaveCurrency();
    void SaveCurrency(int amount);
    void OnCurrencyChange();
    // The balance as every coin label shows it: thousands separators, no decimals.
    std::string BalanceText() const;

    void SetMinFuel() override;
    int Currency() const override { return currentCurrencyAmount_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void HashState(StateHash& hash) const override;

private:
    core::ManagerRegistration registration_;
    void SaveTotal();

    int currentCurrencyAmount_ = 0;
    int totalEarnedAmount_ = 0;
    bool totalLoaded_ = false;
};

}  // namespace hv::driving
