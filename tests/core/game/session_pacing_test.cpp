/*
 * Drives the manager's pacing with long runs of simulated frames and shows that its two timers
 * differ: the ad countdown stands still during a pause, while the network check keeps running.
 */
#include "core/game/game_manager_fixture.h"

namespace hv::core::testing {
namespace {

TEST_F(GameManagerTest, InterstitialPacingCountsOnlyUnpausedTime) {
    GameManager& gm = Create();
    gm.Flow().SetPausedState(true);
    Frames(200 * 60);
    EXPECT_FALSE(gm.Pacing().IsItTimeToShowInterstitialAd());
    gm.Flow().SetPausedState(false);
    Frames(119 * 60);
    EXPECT_FALSE(gm.Pacing().IsItTimeToShowInterstitialAd());
    // 119 s + 2 s = 121 s of play passes the 120 s limit; the 200 paused seconds before add
    // nothing.
    Frames(2 * 60);
    EXPECT_TRUE(gm.Pacing().IsItTimeToShowInterstitialAd());
    EXPECT_FALSE(gm.Pacing().IsItTimeToShowInterstitialAd()) << "restarted at 120 s";
    EXPECT_FLOAT_EQ(gm.Pacing().InterstitialCountdown(), 120.0f);
}

// The online check runs on real time, so a paused game still notices the network come and go.
TEST_F(GameManagerTest, OnlineCheckFollowsTheNetworkWhilePaused) {
    GameManager& gm = Create();
    Frames(1);
    gm.Flow().SetPausedState(true);
    device_.online = false;
    // 150 frames are 2.5 s and 130 are about 2.17 s, each just longer than the 2 s between checks.
    Frames(150);
    EXPECT_FALSE(gm.Pacing().IsOnline());
    device_.online = true;
    Frames(130);
    EXPECT_TRUE(gm.Pacing().IsOnline()) << "checked again within 2 s";
    device_.online = false;
    Frames(130);
    EXPECT_FALSE(gm.Pacing().IsOnline());
}

}  // namespace
}  // namespace hv::core::testing
