#pragma once

#include "core/game/game_context.h"
#include "core/seams/ad_manager_screens_seam.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/click_lock_manager_seam.h"
#include "core/seams/personalisation_manager_seam.h"
#include "engine/core/component.h"

namespace hv::ads {

class AdManager;
class ClickLockManager;
class PersonalisationManager;

// Puts the ad manager, the click lock and the consent flow behind the interfaces the game manager,
// screens, buttons and HUD already call, so their banner, interstitial and reward requests reach the
// real managers. Registered while it lives.
class AdManagerSeams : public Component,
                       public core::AdManagerSeam,
                       public core::AdManagerScreensSeam,
                       public core::ClickLockManagerSeam,
                       public core::PersonalisationManagerSeam {
public:
    void Configure(AdManager* ads, ClickLockManager* lock, PersonalisationManager* consent);
    void Awake() override;
    void OnDestroy() override;
    ~AdManagerSeams() override;

    // The game manager's side.
    bool isGrantedPersonalisation() const override;
    bool bannerWantedVisible(int slot) const override;
    void ShowBannerAd(int slot, bool forced) override;
    void HideBannerAd(bool isOverlay) override;
    void DestroyBanners(bool forced) override;
    void SetAdsDisabled(bool disabled) override;
    void LoadInterstitialAd(bool displayImmediately, bool useWaitScreen) override;
    void CancelInterstitialAd() override;
    bool intIsReady(int slot) const override;
    bool intIsLoading(int slot) const override;
    bool intWantedVisible(int slot) const override;
    void LoadRewardedAd(bool showOnLoad) override;
    void LoadRewardedInterstitialAd(bool showOnLoad) override;

    // The screens' and buttons' side.
    void LoadBannerAd(core::BannerSizeType size, core::BannerPosition position, bool displayImmediately,
                      int slot) override;
    void ShowInterstitialAd(bool useWaitScreen, int slot) override;
    void SetPersonalisationGranted(bool granted) override;

    void ShowClickLock(std::string_view message) override;
    void HideClickLock() override;
    void PersonalisationContinueClick() override;
    void HidePersonalisationScreen() override {}

private:
    core::ManagerRegistration registration_;
    AdManager* ads_ = nullptr;
    ClickLockManager* lock_ = nullptr;
    PersonalisationManager* consent_ = nullptr;
};

}  // namespace hv::ads
