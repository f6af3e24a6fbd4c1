/*
 * Serves both ad manager seams from one object. Requests for an action mostly leave a line in the
 * inherited call log, and queries return public fields that the test sets. The two sides are not
 * linked: ShowBannerAd does not make bannerWantedVisible true.
 */
#pragma once
// The ad manager as the game manager, the screens and the buttons reach it.

#include <string>

#include "core/seams/ad_manager_screens_seam.h"
#include "core/seams/ad_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

// The inherited constructors choose the log: its own by default, or a shared one, which must
// outlive the fake.
class FakeAdManager : public core::AdManagerSeam, public core::AdManagerScreensSeam, public CallLog {
public:
    using CallLog::CallLog;

    bool isGrantedPersonalisation() const override { return granted; }
    bool bannerWantedVisible(int) const override { return bannerWanted; }
    // ShowBannerAd(0, true) is noted as "show banner 0 forced".
    void ShowBannerAd(int slot, bool forced) override {
        Note("show banner " + std::to_string(slot) + (forced ? " forced" : ""));
    }
    void HideBannerAd(bool isOverlay) override { Note(isOverlay ? "hide banner overlay" : "hide banner"); }
    void DestroyBanners(bool forced) override {
        ++destroyed;
        Note(forced ? "destroy banners forced" : "destroy banners");
    }
    // Leaves no line in the log; tests read adsDisabled instead.
    void SetAdsDisabled(bool disabled) override { adsDisabled = disabled; }
    void LoadInterstitialAd(bool, bool) override { Note("load interstitial"); }
    void CancelInterstitialAd() override { Note("cancel interstitial"); }
    // The slot is ignored, so one field answers for all of them.
    bool intIsReady(int) const override { return interstitialReady; }
    bool intIsLoading(int) const override { return interstitialLoading; }
    bool intWantedVisible(int) const override { return interstitialWanted; }
    void LoadRewardedAd(bool) override { Note("load rewarded"); }
    void LoadRewardedInterstitialAd(bool) override { Note("load rewarded interstitial"); }

    void LoadBannerAd(core::BannerSizeType, core::BannerPosition position, bool, int) override {
        Note(position == core::BannerPosition::Top ? "banner top" : "banner bottom");
    }
    void ShowInterstitialAd(bool waitScreen, int) override {
        Note(waitScreen ? "interstitial with wait screen" : "interstitial");
    }
    // Only noted: granted keeps the value the test gave it.
    void SetPersonalisationGranted(bool g) override { Note(g ? "grant stored" : "grant cleared"); }

    // Answers.
    bool granted = false;
    bool bannerWanted = false;
    bool interstitialReady = false;
    bool interstitialLoading = false;  // true: an interstitial that is loading for as long as it stays so
    bool interstitialWanted = false;
    // State the game set.
    bool adsDisabled = false;
    // Counts forced and unforced calls alike, and ClearCalls does not reset it.
    int destroyed = 0;
};

}  // namespace hv::test
