#pragma once

#include "core/seams/ui_layout_seam.h"
#include "engine/ads/ads_sdk.h"
#include "engine/core/event.h"

namespace hv {
class GameObject;
namespace ui {
class UiRect;
}
}  // namespace hv

namespace hv::ads {

class AdManager;

// The smart banner's band at the top or bottom edge, in density-independent units: 15 % of the screen's
// height, at least 50 and at most 90. `fraction` is that height over the screen's.
struct BannerBand {
    float height = 0.0f;
    float fraction = 0.0f;
};
BannerBand SmartBannerBand(float screenHeightDp);

// Keeps a widget the size of the smart banner's band at its edge: the band the banner will cover, with a
// background behind the banner and a stand-by picture while no banner is there. Builds without banners
// (premium, television) collapse the band and show neither.
class SmartBannerSizeMatch : public core::SmartBannerSizeMatcherSeam {
public:
    // Top or Bottom; anything else is logged and taken as Top.
    adsdk::BannerPosition adPosition = adsdk::BannerPosition::Top;
    ui::UiRect* selfWidget = nullptr;
    GameObject* offlineAd = nullptr;     // shown while no banner is ready or visible
    GameObject* adBackground = nullptr;  // behind the banner band
    AdManager* ads = nullptr;            // null: the World's ad manager
    bool wantAdShown = true;             // false for builds without banners

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ForceUpdate() override;
    void UpdateWidget();
    // False for builds without banners, and once the ad manager has switched ads off (premium, television).
    bool WantAdShown() const;
    void BannerAdReady();
    float screenHeightDp() const { return screenHeightDp_; }

private:
    AdManager* Ads() const;
    void MeasureScreen();
    float screenHeightDp_ = 0.0f;
    Subscription<adsdk::AdFormat, int> ready_;
    Subscription<adsdk::AdFormat, int> shown_;
};

}  // namespace hv::ads
