#pragma once

#include "core/seams/screen_manager_seam.h"
#include "engine/core/static_instance.h"

namespace hv::core {

enum class BannerSizeType { Banner, SmartBanner, LargeBanner, MediumRectangle };

// What the screens and buttons need of the ad manager beyond the game manager's seam.
class AdManagerScreensSeam : public WorldInstance<AdManagerScreensSeam> {
public:
    virtual ~AdManagerScreensSeam() = default;
    virtual void LoadBannerAd(BannerSizeType size, BannerPosition position, bool displayImmediately,
                              int slot) = 0;
    virtual void ShowInterstitialAd(bool useWaitScreen, int slot) = 0;
    virtual void SetPersonalisationGranted(bool granted) = 0;
};

}  // namespace hv::core
