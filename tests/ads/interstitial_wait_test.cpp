/*
 * Checks how the manager stages an interstitial against the simulated ads: a wait screen object
 * goes up first, the ad follows, and closing the ad or a time guard takes the screen down. The
 * fixture has an interstitial and a banner requested before each test, and the tests advance time
 * with Run or Frame before reading the manager, the simulation and the object. The last test puts
 * a consent gate in front of the ad.
 */
#include "ads_fixture.h"
#include "engine/core/game_object.h"

namespace hv::ads {
namespace {

using adsdk::AdFormat;

struct WaitScreenFixture : AdsFixture {
    GameObject* waitScreen = nullptr;
    void SetUp() override {
        AdSettings settings = ThreeFloorSettings();
        settings.platformAdData.androidAdData.bannerFloorData = {{{"ban-0"}}};
        Build(Instant("all"), settings);
        waitScreen = &world.CreateObject("wait");
        waitScreen->SetActive(false);
        manager->SetInterstitialWaitScreen(waitScreen);
        StartAds();
        Run(0.5);
        ASSERT_TRUE(manager->SlotState(AdFormat::Interstitial, 0).isReady);
        // The banner is wanted before the interstitial shows; otherwise the bannerWantedVisible
        // checks could not tell stepping aside from never having been asked for.
        manager->LoadBannerAd(adsdk::AdSize::Smart(), adsdk::BannerPosition::Top, true, 0);
        Run(0.5);
    }
};

TEST_F(WaitScreenFixture, WaitScreenComesFirstAndGoesWhenTheAdCloses) {
    manager->ShowInterstitialAd(true, 0);
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_TRUE(waitScreen->activeSelf());
    EXPECT_TRUE(manager->isIntLoadingScreenActive());
    EXPECT_FALSE(manager->bannerWantedVisible(0));  // the banner steps aside for the full-screen ad
    EXPECT_FALSE(sim->Ads().ShownFullScreen());     // the wait time (1 s) has not passed
    Run(1.2);
    ASSERT_TRUE(sim->Ads().ShownFullScreen());
    sim->Ads().CloseFullScreen();
    Run(0.2);
    EXPECT_FALSE(waitScreen->activeSelf());
    EXPECT_FALSE(manager->isIntLoadingScreenActive());
    EXPECT_EQ(manager->bannerOverlayDepth(), 0);
    EXPECT_TRUE(manager->bannerWantedVisible(0));
}

TEST_F(WaitScreenFixture, AnAdThatNeverClosesReleasesTheWaitScreenAfterThreeSeconds) {
    manager->ShowInterstitialAd(true, 0);
    Run(3.5);  // 1 s wait, then under 3 s of guard
    EXPECT_TRUE(waitScreen->activeSelf());
    // This makes 4.5 s in total, past the 4 s at which the 1 s wait and the 3 s guard end.
    Run(1.0);
    EXPECT_FALSE(waitScreen->activeSelf());
    EXPECT_FALSE(manager->SlotState(AdFormat::Interstitial, 0).wantedVisible);
}

TEST_F(WaitScreenFixture, WithoutConsentTheFlowRunsFirstAndTheAdFollowsIfStillWanted) {
    for (const bool stillWanted : {true, false}) {
        SCOPED_TRACE(stillWanted);
        // Declared inside the loop so it starts empty on each pass, and the ASSERT below proves
        // that this pass's request reached the gate.
        std::function<void()> finishFlow;
        manager->SetConsentGate(
            {[] { return false; }, [&](std::function<void()> done) { finishFlow = done; }});
        manager->ShowInterstitialAd(false, 0);
        Run(0.3);
        ASSERT_TRUE(finishFlow);
        EXPECT_FALSE(sim->Ads().ShownFullScreen());
        if (!stillWanted) manager->CancelInterstitialAd(0);
        finishFlow();
        Run(0.3);
        EXPECT_EQ(sim->Ads().ShownFullScreen().has_value(), stillWanted);
        if (stillWanted) {
            // Both passes share one manager: with no replacement loaded, the second pass would
            // show nothing even if the cancel were ignored.
            sim->Ads().CloseFullScreen();
            Run(1.0);  // the replacement loads
        }
    }
}

}  // namespace
}  // namespace hv::ads
