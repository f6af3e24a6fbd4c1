#pragma once

#include <array>
#include <functional>

#include "core/game/local_date_time.h"

namespace hv::core {

// The free-coins gift: the last five times it was taken, kept in the preference store ("RewardTimes" 0
// to 4 in a ring, "RewardTimesLength" counting every gift), and the amount it pays, which drops by 100
// for each gift taken in the last 12 hours.
class FreeGiftHistory {
public:
    static constexpr int kMaxRewardTimeRecordCount = 5;
    static constexpr int kMaxFreeGiftAmount = 1000;

    int GiftAmount();
    // Pays the gift into the cash, records it and refreshes the menu's offer.
    void GiveFreeCoinsGift();
    void SaveRewardTime();
    void LoadRewardTimes();
    int HowManyRewardsThereAreIn12Hours();
    const std::array<LocalDateTime, kMaxRewardTimeRecordCount>& RewardTimes() const { return rewardTimes_; }

    // The local clock; tests replace it.
    std::function<LocalDateTime()> clock = LocalNow;

private:
    std::array<LocalDateTime, kMaxRewardTimeRecordCount> rewardTimes_ = [] {
        std::array<LocalDateTime, kMaxRewardTimeRecordCount> times;
        times.fill(MinimumDateTime());
        return times;
    }();
    int rewardTimesLength_ = 0;
};

}  // namespace hv::core
