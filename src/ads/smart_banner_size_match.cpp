#include "ads/smart_banner_size_match.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "engine/ui/ui_rect.h"

namespace hv::ads {
namespace {

// Dots per inch a density-independent unit is measured at; a device that reports none counts as that.
constexpr float kBaseDpi = 160.0f;
// The band's gap to the content next to it, in reference pixels.
constexpr float kGap = 5.0f;

}  // namespace

BannerBand SmartBannerBand(float screenHeightDp) {
    if (screenHeightDp <= 0.0f) return {};
    const float height = std::clamp(screenHeightDp * 0.15f, 50.0f, 90.0f);
    return {height, height / screenHeightDp};
}

void SmartBannerSizeMatch::Awake() {
    if (adPosition != adsdk::BannerPosition::Top && adPosition != adsdk::BannerPosition::Bottom) {
        log::Error("Smart banner position {} is invalid: it must be either top or bottom; using top",
                   adsdk::BannerPositionName(adPosition));
        adPosition = adsdk::BannerPosition::Top;
    }
    MeasureScreen();
}

void SmartBannerSizeMatch::MeasureScreen() {
    const DeviceInfo* device = DeviceInfo::Instance();
    if (device == nullptr) return;
    const float dpi = device->ScreenDpi() > 0.0f ? device->ScreenDpi() : kBaseDpi;
    screenHeightDp_ = static_cast<float>(device->ScreenHeight()) * kBaseDpi / dpi;
}

AdManager* SmartBannerSizeMatch::Ads() const {
    return ads != nullptr ? ads : AdManager::Instance();
}

bool SmartBannerSizeMatch::WantAdShown() const {
    const AdManager* manager = Ads();
    return wantAdShown && (manager == nullptr || !manager->AreAdsDisabled());
}

void SmartBannerSizeMatch::ForceUpdate() {
    MeasureScreen();
    UpdateWidget();
}

void SmartBannerSizeMatch::UpdateWidget() {
    const float r = SmartBannerBand(screenHeightDp_).fraction;
    const bool bottom = adPosition == adsdk::BannerPosition::Bottom;
    const auto setActive = [](GameObject* object, bool active) {
        if (object != nullptr) object->SetActive(active);
    };
    if (WantAdShown())
        setActive(adBackground, true);
    else {
        setActive(offlineAd, false);
        setActive(adBackground, false);
    }
    if (selfWidget == nullptr) return;
    // Anchors run from the top (0) to the bottom (1) of the parent.
    ui::RectPlacement& p = selfWidget->placement;
    if (bottom) {
        // The band's top edge sits r above the bottom edge, a small gap higher, wanted or not.
        p.anchorMin.y = 1.0f - r;
        p.offsetMin.y = -kGap;
    } else if (WantAdShown()) {
        p.anchorMax.y = r;
        p.offsetMax.y = kGap;
    } else {
        // No banner at the top: the band closes up at the top edge.
        p.anchorMax.y = 0.0f;
        p.offsetMax.y = 0.0f;
    }
}

void SmartBannerSizeMatch::OnEnable() {
    UpdateWidget();
    if (!WantAdShown()) return;
    const AdManager* manager = Ads();
    const AdSlot slot = manager != nullptr ? manager->SlotState(adsdk::AdFormat::Banner, 0) : AdSlot{};
    if (offlineAd != nullptr) offlineAd->SetActive(!slot.isReady && !slot.isVisible);
    const auto onBanner = [this](adsdk::AdFormat format, int) {
        if (format == adsdk::AdFormat::Banner) BannerAdReady();
    };
    ready_ = Subscription<adsdk::AdFormat, int>(AdManager::onAdReady, onBanner);
    shown_ = Subscription<adsdk::AdFormat, int>(AdManager::onAdShown, onBanner);
}

void SmartBannerSizeMatch::OnDisable() {
    if (offlineAd != nullptr) offlineAd->SetActive(false);
    ready_ = {};
    shown_ = {};
}

void SmartBannerSizeMatch::BannerAdReady() {
    if (WantAdShown() && offlineAd != nullptr) offlineAd->SetActive(false);
}

}  // namespace hv::ads
