/*
 * Keeps a ring of recent gift times in the preference store and makes each free coin gift smaller
 * for each one taken in the last 12 hours. Every count and every save first reloads the ring, so
 * the store, not the object, holds the truth.
 */
#include <string>

#include "core/game/free_gift_history.h"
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

void FreeGiftHistory::LoadRewardTimes() {
    const PreferenceStore* store = PreferenceStore::Instance();
    for (int i = 0; i < kMaxRewardTimeRecordCount; ++i) {
        // Reset first, so an absent or unreadable record falls far outside the 12 hour window.
        rewardTimes_[i] = MinimumDateTime();
        if (store == nullptr || !store->HasKey(RewardTimeKey(i))) continue;
        const std::string text = store->GetString(RewardTimeKey(i));
        if (const auto parsed = ParseDateTime(text))
            rewardTimes_[i] = *parsed;
        else
            log::Warn("Free gift record {} holds \"{}\", which is no date; counting it as never", i, text);
    }
    rewardTimesLength_ = store != nullptr ? store->GetInt("RewardTimesLength", 0) : 0;
}

int FreeGiftHistory::HowManyRewardsThereAreIn12Hours() {
    LoadRewardTimes();
    const LocalDateTime now = clock();
    int count = 0;
    for (const LocalDateTime entry : rewardTimes_) {
        // Past times come out negative: a gift 3 hours ago is -3 and counts, while one exactly 12
        // hours old or dated in the future does not.
        const auto hours = std::chrono::duration<double, std::ratio<3600>>(entry - now).count();
        if (hours > -12.0 && hours < 0.0) ++count;
    }
    return count;
}

int FreeGiftHistory::GiftAmount() {
    const int n = HowManyRewardsThereAreIn12Hours();
    // Two recent gifts take 200 off the maximum.
    return n <= 0 ? kMaxFreeGiftAmount : kMaxFreeGiftAmount - 100 * n;
}

void FreeGiftHistory::SaveRewardTime() {
    LoadRewardTimes();
    ++rewardTimesLength_;
    // The length keeps growing and its remainder picks the slot, so a full ring overwrites its
    // oldest entry.
    rewardTimes_[rewardTimesLength_ % kMaxRewardTimeRecordCount] = clock();
    PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) return;
    store->SetInt("RewardTimesLength", rewardTimesLength_);
    for (int i = 0; i < kMaxRewardTimeRecordCount; ++i)
        store->SetString(RewardTimeKey(i), FormatDateTime(rewardTimes_[i]));
}

void FreeGiftHistory::GiveFreeCoinsGift() {
    // Worked out before SaveRewardTime, so this gift does not reduce itself.
    const int amount = GiftAmount();
    if (CurrencyManagerSeam* currency = CurrencyManagerSeam::Instance()) currency->AddCurrency(amount);
    SaveRewardTime();
    if (RewardAdsManagerSeam* rewards = RewardAdsManagerSeam::Instance()) rewards->RefreshFreeGiftOffer();
}

}  // namespace hv::core
