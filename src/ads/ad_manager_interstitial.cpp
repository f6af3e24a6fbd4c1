#include "ads/ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace hv::ads {

using adsdk::AdFormat;

// The guard after the show request: an interstitial that has not closed by then (its show failed
// without a word, or the consent flow is taking long) no longer keeps the wait screen up.
constexpr float kWaitScreenGuardSeconds = 3.0f;

Routine AdManager::ShowInterstitialAdAfterDelay(int ref) {
    if (!settings_.enableAdMob || !isAdMobInitialized_ || adsDisabled_) co_return;
    HideBannerAd(true);
    co_await NextFrame{};
    if (interstitialWaitScreen_ != nullptr) interstitialWaitScreen_->SetActive(true);
    isIntLoadingScreenActive_ = true;
    co_await WaitForSecondsRealtime{settings_.interstitialWaitTime};
    waitScreenClosed_ = Subscription<Format, int>(onAdClosed, [this](Format format, int) {
        if (format == AdFormat::Interstitial) HideInterstitialLoadingScreen();
    });
    ConsentAndShowInterstitial(ref);
    float timer = 0.0f;
    while (isIntLoadingScreenActive_) {
        if (timer >= kWaitScreenGuardSeconds) {
            CancelInterstitialAd(ref);
            HideInterstitialLoadingScreen();
            break;
        }
        timer += world().time().unscaledDeltaTime;
        co_await NextFrame{};
    }
}

void AdManager::HideInterstitialLoadingScreen() {
    waitScreenClosed_.Reset();
    if (interstitialWaitScreen_ != nullptr) interstitialWaitScreen_->SetActive(false);
    ShowBannerAd(activeBannerRefId_, false);  // closes the overlay the delayed show opened
    isIntLoadingScreenActive_ = false;
}

void AdManager::ConsentAndShowInterstitial(int ref) {
    if (!consentGate_.canRequestAds || consentGate_.canRequestAds() || !consentGate_.runConsentFlow) {
        ShowFullScreenNow(AdFormat::Interstitial, ref);
        return;
    }
    consentGate_.runConsentFlow([this, ref] {
        if (ref < SlotCount(AdFormat::Interstitial) && Slots(AdFormat::Interstitial).slots[ref].wantedVisible)
            ShowFullScreenNow(AdFormat::Interstitial, ref);
    });
}

}  // namespace hv::ads
