/*
 * Checks how the manager places, replaces, hides and falls back with banners, judged mostly by
 * what the simulated SDK has on screen. A request made before start-up is held back and shapes the
 * preload, while later requests act on the slot they name. Popups hide the banner through a depth
 * count, and one slot at a time is active.
 */
#include "ads_fixture.h"

namespace hv::ads {
namespace {

using adsdk::AdFormat;
using adsdk::AdSize;
using adsdk::BannerPosition;

// SetUp already calls Build, so tests on this fixture start with StartAds or with a request made
// before it. Its two banner slots have one floor each.
struct BannerFixture : AdsFixture {
    void SetUp() override {
        AdSettings settings = ThreeFloorSettings();
        settings.platformAdData.androidAdData.bannerFloorData = {{{"ban-0"}}, {{"ban-1"}}};
        settings.mainPreloadBannerType = BannerSizeType::SMARTBANNER;
        Build(Instant("all"), settings);
    }
    // Returns copies of the banners that are both loaded and shown, so a hidden or still loading
    // banner does not count and a later change needs a new call.
    std::vector<adsdk::SimBannerView> Shown() const {
        std::vector<adsdk::SimBannerView> out;
        for (const auto& v : sim->Ads().Banners())
            if (v.loaded && v.shown) out.push_back(v);
        return out;
    }
};

TEST_F(BannerFixture, RequestBeforeStartUpShapesThePreloadAndShowsIt) {
    manager->LoadBannerAd(AdSize::Smart(), BannerPosition::Bottom, true, 0);
    EXPECT_TRUE(sim->Ads().Banners().empty());  // nothing is loaded before the SDK is ready
    StartAds();
    Run(0.5);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].placement.position, BannerPosition::Bottom);
    EXPECT_TRUE(manager->SlotState(AdFormat::Banner, 0).isVisible);
}

TEST_F(BannerFixture, SameSizeElsewhereIsMovedAnotherSizeIsRebuilt) {
    StartAds();
    manager->LoadBannerAd(AdSize::Smart(), BannerPosition::Bottom, true, 0);
    Run(0.5);
    // The ad id tells the two cases apart: a moved banner keeps it, and a rebuilt one gets
    // another.
    const adsdk::AdId first = manager->SlotState(AdFormat::Banner, 0).ad;
    manager->LoadBannerAd(AdSize::Smart(), BannerPosition::Top, true, 0);
    Run(0.5);
    EXPECT_EQ(manager->SlotState(AdFormat::Banner, 0).ad, first);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].placement.position, BannerPosition::Top);
    manager->LoadBannerAd(AdSize::Banner(), BannerPosition::Top, true, 0);
    // The ten frames between destroying and loading take 0.5 s, which leaves as much again for the
    // new banner to load and show.
    Run(1.0);  // destroyed, 10 frames, loaded again
    EXPECT_NE(manager->SlotState(AdFormat::Banner, 0).ad, first);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].size, AdSize::Banner());
}

TEST_F(BannerFixture, OverlaysNestAndTheLastRestoresTheEarlierState) {
    StartAds();
    manager->LoadBannerAd(AdSize::Smart(), BannerPosition::Top, true, 0);
    Run(0.5);
    ASSERT_EQ(Shown().size(), 1u);
    // The depth goes 0, 1, 2 here and back through 1 to 0 below. The banner returns only at 0, and
    // no frame is run in between, so the changes take effect within the calls.
    manager->HideBannerAd(true);  // two popups open
    manager->HideBannerAd(true);
    EXPECT_TRUE(Shown().empty());
    manager->ShowBannerAd(0, false);  // the first closes
    EXPECT_TRUE(Shown().empty());
    manager->ShowBannerAd(0, false);  // the second closes
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(manager->bannerOverlayDepth(), 0);
}

TEST_F(BannerFixture, OnlyTheActiveSlotIsShown) {
    StartAds();
    manager->LoadBannerAd(AdSize::Smart(), BannerPosition::Top, true, 0);
    Run(0.5);
    // Uses the overload with x and y coordinates, and makes slot 1 the active one in place of slot
    // 0.
    manager->LoadBannerAd(AdSize::MediumRectangle(), 100, 200, true, 1);
    Run(0.5);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].adUnitId, "ban-1");
    EXPECT_EQ(manager->activeBannerRefId(), 1);
    EXPECT_FALSE(manager->bannerWantedVisible(0));
}

// A banner whose first floor does not fill is loaded again from its own size and placement one floor
// down, and shows there.
TEST_F(AdsFixture, AFailedBannerReloadsFromItsPlacementOneFloorDown) {
    AdSettings settings = ThreeFloorSettings();
    settings.platformAdData.androidAdData.bannerFloorData = {{{"ban-high", "ban-all"}}};
    adsdk::SimAdsConfig config = Instant("all");
    // Only the upper floor is barred. The lower one falls back to the general rule, which fills.
    config.unitFill["ban-high"] = adsdk::FillRule{adsdk::FillRule::Kind::None, 0, {}};
    Build(config, settings);
    StartAds();
    manager->LoadBannerAd(AdSize::Smart(), BannerPosition::Bottom, true, 0);
    Run(1.0);
    EXPECT_TRUE(manager->SlotState(AdFormat::Banner, 0).isVisible);
    bool shownFromLowerFloor = false;
    // The unit and the position must match on the same banner, so a lower-floor banner that lost
    // its placement would not pass.
    for (const auto& v : sim->Ads().Banners())
        shownFromLowerFloor |=
            v.loaded && v.shown && v.adUnitId == "ban-all" && v.placement.position == BannerPosition::Bottom;
    EXPECT_TRUE(shownFromLowerFloor);
}

}  // namespace
}  // namespace hv::ads
