#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// What the game manager needs of the ad manager. Slot 0 is the only slot the game itself uses.
class AdManagerSeam : public WorldInstance<AdManagerSeam> {
public:
    virtual ~AdManagerSeam() = default;
    virtual bool isGrantedPersonalisation() const = 0;
    virtual bool bannerWantedVisible(int slot) const = 0;
    virtual void ShowBannerAd(int slot, bool forced) = 0;
    virtual void HideBannerAd(bool isOverlay) = 0;
    virtual void DestroyBanners(bool forced) = 0;
    virtual void SetAdsDisabled(bool disabled) = 0;

    virtual void LoadInterstitialAd(bool displayImmediately, bool useWaitScreen) = 0;
    virtual void CancelInterstitialAd() = 0;
    virtual bool intIsReady(int slot) const = 0;
    virtual bool intIsLoading(int slot) const = 0;
    virtual bool intWantedVisible(int slot) const = 0;

    virtual void LoadRewardedAd(bool showOnLoad) = 0;
    virtual void LoadRewardedInterstitialAd(bool showOnLoad) = 0;
};

}  // namespace hv::core
