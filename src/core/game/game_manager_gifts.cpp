/*
 * Sizes the free coin gift by how many were taken in the last twelve hours, and keeps their times
 * in the preference store. Giving one works out the amount, pays it, then records the time.
 * Counting and recording both reload the records first, so changes made only in memory are lost.
 */
#include <string>

#include "core/game/game_manager.h"
#include "core/seams/currency_manager_seam.h"
#include "core/seams/reward_ads_manager_seam.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace hv::core {
namespace {

std::string RewardTimeKey(int index) {
    return "RewardTimes" + std::to_string(index);
}

}  // namespace

void GameManager::LoadRewardTimes() {
    const PreferenceStore* store = PreferenceStore::Instance();
    for (int i = 0; i < MaxRewardTimeRecordCount; ++i) {
        RewardTimes[i] = MinimumDateTime();
        if (store == nullptr || !store->HasKey(RewardTimeKey(i))) continue;
        const std::string text = store->GetString(RewardTimeKey(i));
        if (const auto parsed = ParseDateTime(text))
            RewardTimes[i] = *parsed;
        else
            log::Warn("Free gift record {} holds \"{}\", which is no date; counting it as never", i, text);
    }
    RewardTimesLength = store != nullptr ? store->GetInt("RewardTimesLength", 0) : 0;
}

int GameManager::HowManyRewardsThereAreIn12Hours() {
    LoadRewardTimes();
    const LocalDateTime now = Now();
    int count = 0;
    for (const LocalDateTime entry : RewardTimes) {
        const auto hours = std::chrono::duration<double, std::ratio<3600>>(entry - now).count();
        // Past entries give negative hours: a gift from three hours ago is -3 and counts, one
        // exactly twelve hours old or in the future does not.
        if (hours > -12.0 && hours < 0.0) ++count;
    }
    return count;
}

// Two gifts inside the window make the next one 200 smaller than the maximum.
int GameManager::GiftAmount() {
    const int n = HowManyRewardsThereAreIn12Hours();
    return n <= 0 ? maxFreeGiftAmount : maxFreeGiftAmount - 100 * n;
}

void GameManager::SaveRewardTime() {
    LoadRewardTimes();
    ++RewardTimesLength;
    // The running total picks the slot, so once the ring is full the oldest record is overwritten.
    RewardTimes[RewardTimesLength % MaxRewardTimeRecordCount] = Now();
    PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) return;
    store->SetInt("RewardTimesLength", RewardTimesLength);
    for (int i = 0; i < MaxRewardTimeRecordCount; ++i)
        store->SetString(RewardTimeKey(i), FormatDateTime(RewardTimes[i]));
}

void GameManager::GiveFreeCoinsGift() {
    // Worked out before the save, or this gift would lower its own amount.
    const int amount = GiftAmount();
    if (CurrencyManagerSeam* currency = CurrencyManagerSeam::Instance()) currency->AddCurrency(amount);
    SaveRewardTime();
    if (RewardAdsManagerSeam* rewards = RewardAdsManagerSeam::Instance()) rewards->RefreshFreeGiftOffer();
}

}  // namespace hv::core
