#include <gtest/gtest.h>

#include "ads/smart_banner_size_match.h"
#include "ads_fixture.h"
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
    settings.platformAdData.AndroidAdData.bannerFloorData = {{{"ban-0"}}};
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

}  // namespace
}  // namespace hv::ads
