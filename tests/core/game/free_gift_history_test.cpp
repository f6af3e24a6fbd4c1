/*
 * Claims seven free gifts on a clock the test controls and checks the shrinking amount, the stored
 * times, their expiry and an unreadable entry.
 */
#include "core/game/game_manager_fixture.h"

namespace hv::core::testing {
namespace {

TEST_F(GameManagerTest, FreeGiftFallsByHundredPerRecentGiftAndRingOverwritesTheOldest) {
    GameManager& gm = Create();
    LocalDateTime now = std::chrono::local_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{9};
    gm.Gifts().clock = [&] { return now; };
    std::vector<int> amounts;
    for (int gift = 0; gift < 7; ++gift) {
        amounts.push_back(gm.Gifts().GiftAmount());
        gm.Gifts().SaveRewardTime();
        now += std::chrono::minutes{10};
    }
    // Only five times are remembered, so the amount stops at 1000 - 5 * 100 = 500 and the seventh
    // gift repeats it.
    EXPECT_EQ(amounts, (std::vector<int>{1000, 900, 800, 700, 600, 500, 500}));
    EXPECT_EQ(store_.GetInt("RewardTimesLength"), 7);
    // Seven gifts in a ring of five: slot 7 % 5 = 2 holds the newest, slot 1 the sixth.
    EXPECT_EQ(store_.GetString("RewardTimes2"), "03/14/2026 10:00:00");
    EXPECT_EQ(store_.GetString("RewardTimes1"), "03/14/2026 09:50:00");
    EXPECT_EQ(store_.GetString("RewardTimes3"), "03/14/2026 09:20:00");

    // The loop left the clock at 10:10, so it is now 22:10 and even the newest gift, from 10:00,
    // is over 12 hours old.
    now += std::chrono::hours{12};
    EXPECT_EQ(gm.Gifts().GiftAmount(), 1000) << "gifts older than 12 hours no longer count";
    store_.SetString("RewardTimes0", "garbage");
    gm.Gifts().LoadRewardTimes();
    EXPECT_EQ(gm.Gifts().RewardTimes()[0], MinimumDateTime());
}

}  // namespace
}  // namespace hv::core::testing
