/*
 * Keeps the coin balance and the lifetime total in memory, writes them through to the preference
 * store and pushes the balance text to the attached labels. Awake registers the manager and loads
 * the balance, while the total is read only when first asked for. A balance change sets the field,
 * saves it and then refreshes the labels. AddCurrency moves the lifetime total as well;
 * RemoveCurrency and SetCurrentCurrencyAmount leave it alone.
 */
#include "driving/currency_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "driving/fuel_manager.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/state_hash.h"
#include "engine/input/input_state.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_graphic.h"

namespace hv::driving {

namespace {
// Coins are int32 in the store; a reward that would wrap round stops at the largest balance instead.
int SaturatingAdd(int a, int b) {
    // The sum is formed in 64 bits because the clamp needs the true value: 2147483000 + 1000 gives
    // 2147484000, which is then held at 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
void Flush(PreferenceStore* prefs) {
    // A failed write is only logged; the amounts in memory stay as changed, and the next save
    // tries again.
    if (prefs != nullptr && !prefs->Save()) log::Error("Coins could not be written to the preference store");
}
}  // namespace

void CurrencyManager::Awake() {
    if (WorldInstance<CurrencyManager>::HasInstance() && WorldInstance<CurrencyManager>::Instance() != this)
        log::Error("Multiple singletons");
    // The newest currency manager takes over, whichever came first.
    registration_.Replace<CurrencyManager, core::CurrencyManagerSeam, core::CurrencyManagerScreensSeam>(this);
    LoadCurrency();
}

void CurrencyManager::OnDestroy() {
    registration_.Release();
}

int CurrencyManager::LoadCurrency() {
    PreferenceStore* prefs = PreferenceStore::Instance();
    // A first launch, or a run without a store, starts at 0 coins and creates the key when it can.
    if (prefs == nullptr || !prefs->HasKey(kCurrencyKey)) {
        currentCurrencyAmount_ = 0;
        SaveCurrency();
        OnCurrencyChange();
        SaveCurrency();
        return 0;
    }
    if (prefs->TypeOf(kCurrencyKey) != PreferenceStore::Type::Int)
        log::Error(
            "Stored coins are not a whole number; the balance starts at 0 and the stored value is kept");
    currentCurrencyAmount_ = prefs->GetInt(kCurrencyKey, 0);
    // Saved back only when the entry is an int, since SetInt would otherwise replace the value
    // that the message above promises to keep.
    if (prefs->TypeOf(kCurrencyKey) == PreferenceStore::Type::Int) SaveCurrency();
    OnCurrencyChange();
    return currentCurrencyAmount_;
}

void CurrencyManager::SaveCurrency() {
    SaveCurrency(currentCurrencyAmount_);
}

// Stores the given amount without touching currentCurrencyAmount_, so the balance in memory and
// the labels do not follow it.
void CurrencyManager::SaveCurrency(int amount) {
    PreferenceStore* prefs = PreferenceStore::Instance();
    if (prefs == nullptr) return;
    prefs->SetInt(kCurrencyKey, amount);
    Flush(prefs);
}

void CurrencyManager::SaveTotal() {
    PreferenceStore* prefs = PreferenceStore::Instance();
    if (prefs == nullptr) return;
    prefs->SetInt(kTotalCurrencyKey, totalEarnedAmount_);
    Flush(prefs);
}

void CurrencyManager::SetCurrentCurrencyAmount(int amount) {
    currentCurrencyAmount_ = amount;
    SaveCurrency();
    OnCurrencyChange();
}

void CurrencyManager::AddCurrency(int amount) {
    currentCurrencyAmount_ = SaturatingAdd(currentCurrencyAmount_, amount);
    SaveCurrency();
    OnCurrencyChange();
    // Goes through TotalEarnedAmount() rather than the field, so the stored total is loaded before
    // the first reward is added. With the bare field, a reward of 50 on a stored 1000 would save
    // 50 instead of 1050.
    totalEarnedAmount_ = SaturatingAdd(TotalEarnedAmount(), amount);
    SaveTotal();
    OnCurrencyChange();
}

void CurrencyManager::RemoveCurrency(int amount) {
    // The balance may go below zero: removing 80 from 50 stores -30.
    currentCurrencyAmount_ = SaturatingAdd(currentCurrencyAmount_, -amount);
    SaveCurrency();
    OnCurrencyChange();
}

// Reads the store once and answers from the field afterwards, so later changes must go through
// totalEarnedAmount_ to be seen.
int CurrencyManager::TotalEarnedAmount() {
    if (totalLoaded_) return totalEarnedAmount_;
    PreferenceStore* prefs = PreferenceStore::Instance();
    totalLoaded_ = true;
    if (prefs == nullptr) return totalEarnedAmount_ = 0;
    if (!prefs->HasKey(kTotalCurrencyKey)) {
        prefs->SetInt(kTotalCurrencyKey, 0);
        Flush(prefs);
    }
    return totalEarnedAmount_ = prefs->GetInt(kTotalCurrencyKey, 0);
}

std::string CurrencyManager::BalanceText() const {
    return FormatThousands(currentCurrencyAmount_);
}

void CurrencyManager::OnCurrencyChange() {
    const std::string text = BalanceText();
    for (ui::UiLabel* label : currencyLabels)
        if (label != nullptr) label->SetText(text);
}

void CurrencyManager::SetMinFuel() {
    if (FuelManager* fuel = FuelManager::Instance()) fuel->SetMinFuel();
}

void CurrencyManager::Update() {
    const InputState* input = InputState::Instance();
    if (input != nullptr && input->GetButtonDown("key_space"))
        log::Info("!!! TotalEarned (Experience) : {}", TotalEarnedAmount());
}

void CurrencyManager::HashState(StateHash& hash) const {
    hash.Add(currentCurrencyAmount_);
    // Hashes the field as it stands, which is 0 until something has asked for the total.
    hash.Add(totalEarnedAmount_);
}

}  // namespace hv::driving
