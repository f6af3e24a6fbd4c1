#include <gtest/gtest.h>

#include "ads/smart_banner_bands.h"
#include "ads/smart_banner_size_match.h"
#include "ads_fixture.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_table.h"
#include "engine/core/static_instance.h"
#include "engine/platform/headless_device_info.h"
#include "engine/ui/ui_rect.h"

namespace hv::ads {
namespace {

TEST(SmartBannerBand, FifteenPercentOfTheScreenClampedTo50To90Units) {
    struct Case {
        float screenDp, height, fraction;
    };
    for (const Case& c : {Case{1000.0f, 90.0f, 0.09f}, Case{500.0f, 75.0f, 0.15f}, Case{200.0f, 50.0f, 0.25f},
                          Case{0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.screenDp);
        const BannerBand band = SmartBannerBand(c.screenDp);
        EXPECT_FLOAT_EQ(band.height, c.height);
        EXPECT_FLOAT_EQ(band.fraction, c.fraction);
    }
}

TEST_F(AdsFixture, SmartBannerBandFollowsTheScreenAndItsStandByPictureTheBanner) {
    AdSettings settings = ThreeFloorSettings();
    settings.platformAdData.androidAdData.bannerFloorData = {{{"ban-0"}}};
    Build(Instant("all"), settings);
    HeadlessDeviceInfo device{1280, 2000, true};
    device.dpi = 320.0f;  // 1000 units high: the band is 90 units, 9 % of the screen
    ScopedInstance<DeviceInfo> deviceScope{&device};

    GameObject& band = world.CreateObject("band");
    band.SetActive(false);
    auto& rect = band.AddComponent<ui::UiRect>();
    GameObject& standBy = world.CreateObject("offline");
    auto& match = band.AddComponent<SmartBannerSizeMatch>();
    match.adPosition = adsdk::BannerPosition::Center;  // refused: taken as the top edge
    match.selfWidget = &rect;
    match.offlineAd = &standBy;
    match.ads = manager;
    band.SetActive(true);
    EXPECT_EQ(match.adPosition, adsdk::BannerPosition::Top);
    EXPECT_FLOAT_EQ(rect.placement.anchorMax.y, 0.09f);
    EXPECT_TRUE(standBy.activeSelf());  // no banner yet

    StartAds();
    manager->LoadBannerAd(adsdk::AdSize::Smart(), adsdk::BannerPosition::Top, true, 0);
    Run(1.0);
    EXPECT_FALSE(standBy.activeSelf());

    match.wantAdShown = false;  // a build without banners closes the band
    match.ForceUpdate();
    EXPECT_FLOAT_EQ(rect.placement.anchorMax.y, 0.0f);
}

// The shipped screens that show the smart banner keep its room at the edge the banner is on, outside the
// safe area (which moves clear of the banner) and beneath the content; its stand-by goes when the banner
// comes. Screens without a banner have no band.
TEST_F(AdsFixture, BannerScreensKeepTheBannersRoomAtTheirEdge) {
    AdSettings settings = ThreeFloorSettings();
    settings.platformAdData.androidAdData.bannerFloorData = {{{"ban-0"}}};
    Build(Instant("all"), settings);
    HeadlessDeviceInfo device{1280, 720, true};  // 720 units high: a 90-unit band, 12.5 % of the screen
    ScopedInstance<DeviceInfo> deviceScope{&device};
    core::ScreenManager& screens = core::BuildInterface(world, core::LoadScreensLogged(HAULVANE_CONTENT_DIR));
    EXPECT_EQ(PlaceSmartBannerBands(*manager), 5);

    struct Case {
        core::ScreenType screen;
        const char* band;
        bool top;
    };
    for (const Case& c : {Case{core::ScreenType::Loading, "smart_banner_bottom", false},
                          Case{core::ScreenType::Menu, "smart_banner_bottom", false},
                          Case{core::ScreenType::Pause, "smart_banner_bottom", false},
                          Case{core::ScreenType::LevelSelect, "smart_banner_bottom", false},
                          Case{core::ScreenType::Ingame, "smart_banner_top", true}}) {
        SCOPED_TRACE(c.band);
        GameObject& screen = *screens.screenObj[static_cast<std::size_t>(c.screen)];
        GameObject* band = core::FindWidget(screen, c.band);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(core::FindWidget(*core::FindWidget(screen, "safe area"), c.band), nullptr);
        auto* match = band->GetComponent<SmartBannerSizeMatch>();
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->adPosition, c.top ? adsdk::BannerPosition::Top : adsdk::BannerPosition::Bottom);
        screen.SetActive(true);
        const ui::RectPlacement& p = band->GetComponent<ui::UiRect>()->placement;
        EXPECT_FLOAT_EQ(c.top ? p.anchorMax.y : 1.0f - p.anchorMin.y, 0.125f);
        EXPECT_TRUE(core::FindWidget(*band, "banner_standby")->activeSelf());
        screen.SetActive(false);
    }
    for (core::ScreenType without : {core::ScreenType::TruckSelect, core::ScreenType::LevelCompleted}) {
        GameObject& screen = *screens.screenObj[static_cast<std::size_t>(without)];
        EXPECT_EQ(core::FindWidget(screen, "smart_banner_top"), nullptr);
        EXPECT_EQ(core::FindWidget(screen, "smart_banner_bottom"), nullptr);
    }

    GameObject& menu = *screens.screenObj[static_cast<std::size_t>(core::ScreenType::Menu)];
    menu.SetActive(true);
    StartAds();
    manager->LoadBannerAd(adsdk::AdSize::Smart(), adsdk::BannerPosition::Bottom, true, 0);
    Run(1.0);
    EXPECT_FALSE(core::FindWidget(menu, "banner_standby")->activeSelf());

    // The premium and television editions switch ads off at start: the band keeps no background.
    manager->SetAdsDisabled(true);
    core::FindWidget(menu, "smart_banner_bottom")->GetComponent<SmartBannerSizeMatch>()->ForceUpdate();
    EXPECT_FALSE(core::FindWidget(menu, "banner_background")->activeSelf());
}

}  // namespace
}  // namespace hv::ads
