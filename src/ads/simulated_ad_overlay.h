#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/ads/simulated_consent_sdk.h"
#include "engine/core/component.h"

namespace hv {
class GameObject;
namespace ui {
class UiLabel;
class UiButton;
class UiImage;
class UiRect;
}  // namespace ui
}  // namespace hv

namespace hv::ads {

class ClickLockManager;

// Draws what the simulated SDKs "show", in their place, as honest placeholders: banner strips at the
// size and edge the SDK laid them out, a full-screen interstitial with a close control, a rewarded ad
// with its countdown, and the consent form as a small dialog with consent / do-not-consent / close.
// Every one is labelled as a simulated advert with its format and ad-unit id. It also draws the click
// lock's blocking layer with its message and, once offered, the skip control.
class SimulatedAdOverlay : public Component {
public:
    void Configure(adsdk::SimulatedAdsSdk* ads, adsdk::SimulatedConsentSdk* consent, ClickLockManager* lock);
    void Awake() override;
    void Update() override;

    // The controls, for the autopilot and tests.
    ui::UiButton* closeButton = nullptr;
    ui::UiButton* consentButton = nullptr;
    ui::UiButton* refuseButton = nullptr;
    ui::UiButton* consentCloseButton = nullptr;
    ui::UiButton* skipButton = nullptr;
    // The game's short "advert coming up" screen before an interstitial (the ad manager shows it).
    GameObject* waitScreen = nullptr;
    // What the player can read off the screen: a full-screen advert is up, and it is a rewarded one
    // whose countdown has run out ("Reward earned").
    bool FullScreenShown() const;
    bool RewardCountdownDone() const;

private:
    void RefreshAds();
    void RefreshCountdown();
    void RefreshConsent();
    void RefreshLock();
    float ScreenDensity();

    adsdk::SimulatedAdsSdk* ads_ = nullptr;
    adsdk::SimulatedConsentSdk* consent_ = nullptr;
    ClickLockManager* lock_ = nullptr;

    struct BannerNode {
        GameObject* object = nullptr;
        ui::UiRect* rect = nullptr;
        ui::UiLabel* label = nullptr;
    };
    std::array<BannerNode, 2> banners_;
    GameObject* fullScreen_ = nullptr;
    ui::UiLabel* fullTitle_ = nullptr;
    ui::UiLabel* fullInfo_ = nullptr;
    ui::UiLabel* countdown_ = nullptr;
    GameObject* consentDialog_ = nullptr;
    ui::UiLabel* consentTitle_ = nullptr;
    GameObject* lockLayer_ = nullptr;
    ui::UiImage* lockBackground_ = nullptr;
    ui::UiLabel* lockText_ = nullptr;
    GameObject* skip_ = nullptr;

    std::uint64_t seenVersion_ = ~0ull;
    float density_ = 0.0f;  // dots per inch from the native bridge, read on the first frame
    int shownSeconds_ = -2;
    bool fullIsRewarded_ = false;
    int consentShown_ = -2;
    std::string lockMessage_;
};

}  // namespace hv::ads
