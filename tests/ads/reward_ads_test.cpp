#include "ads/click_lock_manager.h"
#include "ads/reward_ads_manager.h"
#include "ads_fixture.h"

namespace hv::ads {
namespace {

// The x5 reward and its late-report window, with the simulated rewarded ad closed at a chosen moment.
struct RewardFixture : AdsFixture {
    RewardAdsManager* rewards = nullptr;
    int fourMore = 0, notices = 0, gifts = 0;
    std::vector<std::string> popups;

    void BuildRewards(double reportDelay) {
        adsdk::SimAdsConfig config = Instant("all");
        config.rewardedSeconds = 3.0;
        config.rewardReportDelaySeconds = reportDelay;
        Build(config);
        manager->SetAdsDisabled(true);  // interstitials stay out of the way
        world.CreateObject("lock").AddComponent<ClickLockManager>();
        GameObject& o = world.CreateObject("rewards");
        rewards = &o.AddComponent<RewardAdsManager>();
        rewards->Configure(manager);
        rewards->SetGrants(
            {[this] { ++fourMore; }, [this] { ++notices; }, [this] { ++gifts; }, [] { return 1200.0f; },
             [this](std::string_view title, std::string_view) { popups.emplace_back(title); }});
        StartAds();
        Run(0.5);
        ASSERT_TRUE(rewards->IsRewardAdReady());
    }
    // Shows the ad for `reward`, lets it run `watchSeconds`, then the player closes it.
    void WatchAndClose(const char* reward, double watchSeconds) {
        rewards->ShowRewardAd(reward);
        Run(0.2);
        ASSERT_TRUE(sim->Ads().ShownFullScreen());
        Run(watchSeconds);
        sim->Ads().CloseFullScreen();
    }
};

TEST_F(RewardFixture, WatchedAdPaysFourMoreTimes) {
    BuildRewards(0.0);
    WatchAndClose("reward_5x", 3.5);
    Run(3.0);
    EXPECT_EQ(fourMore, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(rewards->activeRewardAd().empty());
}

TEST_F(RewardFixture, ReportUpToTwoSecondsAfterCloseStillCounts) {
    BuildRewards(1.5);  // the report lands 1.5 s after the countdown, which the player closed on
    WatchAndClose("reward_5x", 3.0);
    Run(4.0);
    EXPECT_EQ(fourMore, 1);
    EXPECT_TRUE(popups.empty());
}

// Seconds watched before the close, and how late the report comes after the countdown.
struct Cancelled : RewardFixture, ::testing::WithParamInterface<std::pair<double, double>> {};

TEST_P(Cancelled, ClosedEarlyOrReportTooLateTellsThePlayer) {
    const auto [watch, delay] = GetParam();
    BuildRewards(delay);
    WatchAndClose("free_coin", watch);
    Run(6.0);
    EXPECT_EQ(gifts, 0);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], "Reward Advert Cancelled!");
    EXPECT_TRUE(rewards->activeRewardAd().empty());
}

INSTANTIATE_TEST_SUITE_P(Rewards, Cancelled, ::testing::Values(std::pair{1.0, 0.0}, std::pair{3.0, 4.0}));

TEST_F(RewardFixture, NoAdReadyOnlyStartsALoad) {
    BuildRewards(0.0);
    manager->DestroyRewardAd(0);
    ASSERT_FALSE(rewards->IsRewardAdReady());
    rewards->ShowRewardAd("reward_5x");
    EXPECT_TRUE(manager->SlotState(adsdk::AdFormat::Rewarded, 0).isLoading);
    EXPECT_TRUE(rewards->activeRewardAd().empty());
    Run(1.0);
    EXPECT_FALSE(sim->Ads().ShownFullScreen());
    EXPECT_EQ(fourMore, 0);
    EXPECT_TRUE(popups.empty());
}

}  // namespace
}  // namespace hv::ads
