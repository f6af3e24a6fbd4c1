#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/ad_settings.h"
#include "ads/ad_slots.h"
#include "core/game/game_context.h"
#include "engine/ads/ads_sdk.h"
#include "engine/ads/network_reachability.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/world_instance.h"

namespace hv {
class MainThreadDispatcher;
class PreferenceStore;
namespace services {
class StoreManager;
}
}  // namespace hv

namespace hv::ads {

// The one manager between the game and the ads SDK. It owns the slots of the four formats, each with
// its floors of ad-unit ids tried one after the other; starts the SDK once the consent flow has
// finished, waits for the mediation adapters, preloads every format, builds each request with the
// player's personalisation choice, retries failed loads down the floors on a growing delay, and
// republishes the SDK's answers as static events. Every SDK answer is handed to the main thread through
// the dispatcher before it changes a slot or raises an event: the SDK's thread never touches game state.
class AdManager : public Component, public WorldInstance<AdManager> {
public:
    using Format = adsdk::AdFormat;
    // Analytics facade: event, label, value (logged until analytics has a home).
    using AnalyticsSink = std::function<void(const std::string&, const std::string&, float)>;

    ~AdManager() override;

    // Must be called before the first frame. Without an SDK, ads stay off.
    void Configure(const AdSettings& settings, adsdk::AdsSdk* sdk,
                   const adsdk::NetworkReachability* reachability, PreferenceStore* prefs = nullptr,
                   MainThreadDispatcher* dispatcher = nullptr);
    void SetAnalytics(AnalyticsSink sink) { analytics_ = std::move(sink); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override { registration_.Release(); }

    // --- Start-up and state
    void InitializeAdMob();
    bool hasAdMobInitializeBeenCalled() const { return hasAdMobInitializeBeenCalled_; }
    bool isAdMobInitialized() const { return isAdMobInitialized_; }
    // The ad configuration of the store this build is for: Google Play's Android data, or the data for
    // every other store. Chosen again on every call until store detection has settled, then kept.
    const PlatformAdData& GetPlatformAdData() const;
    // Before Configure, which sizes the slots from the chosen data. Without a store: Google Play's.
    void UseStore(const services::StoreManager* store) { store_ = store; }
    const AdSettings& Settings() const { return settings_; }

    void SetPersonalisationGranted(bool granted);
    bool IsPersonalisationGranted() const { return isGrantedPersonalisation_; }
    void SetMatureUser(bool mature);
    bool IsMatureUser() const { return isMatureUser_; }
    void SetAdsDisabled(bool disabled) { adsDisabled_ = disabled; }
    bool AreAdsDisabled() const { return adsDisabled_; }

    // --- Slots
    const AdFormatSlots& Slots(Format format) const { return formats_[static_cast<int>(format)]; }
    int SlotCount(Format format) const { return static_cast<int>(Slots(format).slots.size()); }
    // A copy of a slot's state, or an idle slot for an id out of range.
    AdSlot SlotState(Format format, int ref) const;

    // --- Interstitials
    void LoadInterstitialAd(bool displayImmediately, bool useWaitScreen);
    void LoadInterstitialAd(bool displayImmediately, bool useWaitScreen, int ref,
                            bool forcedInternalCall = false);
    void ShowInterstitialAd(bool useWaitScreen, int ref);
    void CancelInterstitialAd(int ref);
    void CancelInterstitialAd();
    void DestroyInterstitialAd(int ref);
    // The wait screen shown for a moment before an interstitial (and, at most 3 s after the show
    // request, taken down again if the ad has not closed by then).
    void SetInterstitialWaitScreen(GameObject* screen) { interstitialWaitScreen_ = screen; }
    void HideInterstitialLoadingScreen();
    bool isIntLoadingScreenActive() const { return isIntLoadingScreenActive_; }
    // Before an interstitial is shown the consent SDK must allow ads; otherwise the consent flow runs
    // first and the ad follows if it is still wanted.
    struct ConsentGate {
        std::function<bool()> canRequestAds;
        std::function<void(std::function<void()>)> runConsentFlow;
    };
    void SetConsentGate(ConsentGate gate) { consentGate_ = std::move(gate); }

    // --- Rewarded ads and rewarded interstitials
    void LoadRewardAd(bool displayImmediately);
    void LoadRewardAd(bool displayImmediately, int ref, bool forcedInternalCall = false);
    void ShowRewardAd(int ref);
    void DestroyRewardAd(int ref);
    void LoadRewardedInterstitialAd(bool displayImmediately, int ref, bool forcedInternalCall = false);
    void ShowRewardedInterstitialAd(int ref);
    void DestroyRewardedInterstitialAd(int ref);

    // --- Banners (ad_manager_banners.cpp). One slot is shown at a time, the active one; full-screen
    // layers over the game hide it as overlays that stack.
    void LoadBannerAd(adsdk::AdSize size, adsdk::BannerPosition position, bool displayImmediately, int ref);
    void LoadBannerAd(adsdk::AdSize size, int x, int y, bool displayImmediately, int ref);
    void LoadBannerAd(bool displayImmediately, bool forcedInternalCall, int ref);  // again, from memory
    void ShowBannerAd(int ref, bool forceShow);
    void HideBannerAd(bool isOverlay);
    void HideBannerAd(int ref, bool isOverlay);
    void DestroyBannerAd(int ref, bool forceDestroy);
    void SetActiveBannerRefId(int ref);
    int activeBannerRefId() const { return activeBannerRefId_; }
    int bannerOverlayDepth() const { return bannerOverlayDepth_; }
    bool bannerWantedVisible(int ref) const { return SlotState(Format::Banner, ref).wantedVisible; }

    // --- Static events, raised on the main thread only
    static inline Event<> onAdMobReady;
    static inline Event<Format, int> onAdReady;  // format, slot
    static inline Event<Format, int> onAdShown;
    static inline Event<Format, int> onAdClosed;
    static inline Event<Format, int, adsdk::AdError> onAdFailedToLoad;
    static inline Event<Format, int, adsdk::Reward> onAdRewarded;  // rewarded formats
    static inline Event<int> onRewardAdFailedToShow;

    // The preference keys the manager keeps.
    static constexpr const char* kPrefPersonalisation = "personalisation_granted";
    static constexpr const char* kPrefMature = "mature_user";
    static constexpr const char* kPrefTestMode = "admob_test_mode";

private:
    AdFormatSlots& Mut(Format format) { return formats_[static_cast<int>(format)]; }
    bool ValidRef(Format format, int ref) const;
    bool FullScreenGuard(Format format) const;
    void Debug(const std::string& line) const;
    void Analytics(const std::string& event, const std::string& label, float value) const;
    // Runs a task on the main thread during the next dispatcher drain, unless the manager is gone by
    // then. Safe to copy to and call from the SDK's threads: it holds no pointer to the manager.
    using Poster = std::function<void(std::function<void(AdManager&)>)>;
    Poster MakePoster() const;
    void Post(std::function<void(AdManager&)> task);

    adsdk::AdRequest GenerateAdRequest() const;
    void LoadFullScreen(Format format, bool displayImmediately, int ref);
    void SendLoadRequest(Format format, int ref);
    void ShowFullScreenNow(Format format, int ref);
    // The full-screen format's show call, for a slot the game wants on screen.
    void ShowWanted(Format format, int ref);

    // SDK answers, on the main thread.
    void AdLoaded(Format format, int ref, adsdk::AdId ad);
    void AdFailedToLoad(Format format, int ref, const adsdk::AdError& error);
    void AdOpened(Format format, int ref);
    void AdClosed(Format format, int ref);
    void AdFailedToShow(Format format, int ref);
    void AttemptRetry(Format format, int ref);
    Routine RetryLoad(Format format, int ref);
    Routine DelayedReload(Format format, int ref);
    Routine ShowInterstitialAdAfterDelay(int ref);
    void ConsentAndShowInterstitial(int ref);
    Routine DelayedInitialisationCompletion(adsdk::InitializationStatus status);
    // Once started, reachability is looked at every few seconds; coming back online re-requests what
    // failed while offline (no automatic retry runs then).
    static constexpr float kNetworkCheckSeconds = 2.0f;
    Routine WatchNetwork();
    void RequestAgainAfterNetworkReturn();

    // Banners: the last requested placement of each slot and what to preload after start-up.
    struct BannerMemory {
        std::optional<adsdk::AdSize> size;
        std::optional<adsdk::BannerPlacement> placement;
        BannerSizeType preloadType = BannerSizeType::NONE;
        bool preloadDisplay = false;
        adsdk::BannerPosition preloadPosition = adsdk::BannerPosition::Top;
    };
    void SetUpBannerSlots();
    void LoadBannerAt(adsdk::AdSize size, adsdk::BannerPlacement placement, bool displayImmediately, int ref);
    void SendBannerLoadRequest(adsdk::AdSize size, adsdk::BannerPlacement placement, int ref);
    void BannerLoaded(int ref, adsdk::AdId view);
    void BannerFailedToLoad(int ref, adsdk::AdId view, const adsdk::AdError& error);
    void PreloadBannerAd();
    Routine ReloadBannerAd(adsdk::AdSize size, adsdk::BannerPlacement placement, bool displayImmediately,
                           int ref);
    std::vector<BannerMemory> banners_;
    int activeBannerRefId_ = 0;
    int bannerOverlayDepth_ = 0;
    bool bannerPrevState_ = false;

    core::ManagerRegistration registration_;
    AdSettings settings_;
    adsdk::AdsSdk* sdk_ = nullptr;
    const adsdk::NetworkReachability* reachability_ = nullptr;
    const services::StoreManager* store_ = nullptr;
    mutable const PlatformAdData* cachedPlatformData_ = nullptr;
    PreferenceStore* prefs_ = nullptr;
    MainThreadDispatcher* dispatcher_ = nullptr;
    AnalyticsSink analytics_;
    std::shared_ptr<AdManager*> alive_;

    std::array<AdFormatSlots, 4> formats_;
    bool hasAdMobInitializeBeenCalled_ = false;
    bool isAdMobInitialized_ = false;
    bool isGrantedPersonalisation_ = false;
    bool isMatureUser_ = false;
    bool adsDisabled_ = false;
    double startTime_ = 0.0;
    GameObject* interstitialWaitScreen_ = nullptr;
    bool isIntLoadingScreenActive_ = false;
    ConsentGate consentGate_;
    Subscription<Format, int> waitScreenClosed_;
};

}  // namespace hv::ads
