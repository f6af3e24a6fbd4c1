#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/ads/ads_sdk.h"
#include "engine/ads/network_reachability.h"
#include "engine/ads/sim_ads_config.h"
#include "engine/ads/sim_worker.h"

namespace hv::adsdk {

// The full-screen ad the simulated SDK has on screen; the game's UI draws it in the SDK's place.
struct SimShownFullScreen {
    AdId id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    double shownAt = 0.0;        // simulated clock
    double rewardSeconds = 0.0;  // countdown length; 0 for interstitials
};

// A banner view the simulated SDK holds. Drawn while loaded and shown.
struct SimBannerView {
    AdId id = 0;
    std::string adUnitId;
    AdSize size;
    BannerPlacement placement;
    bool loaded = false;
    bool shown = true;  // a view shows once loaded unless hidden, as the real kind does
};

// One ad request as the simulated SDK received it (for checking what the game asked for).
struct SimRequestRecord {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    bool nonPersonalised = false;  // the request carried "npa" = "1"
};

// A stand-in for a mobile-ads SDK on desktop. Nothing is fetched from any network: it answers after the
// configured latencies on its worker thread, fills per ad unit as configured (always, never, a seeded
// rate or a scripted sequence), fails every load with a network error while the reachability is
// offline, and reports adapters ready after their configured delays. The ads it "shows" are drawn by the
// game as labelled placeholders; the player's close goes back through CloseFullScreen.
class SimulatedAdsSdk : public AdsSdk {
public:
    SimulatedAdsSdk(SimAdsConfig config, std::uint64_t seed, SimWorker& worker,
                    const NetworkReachability* reachability);

    std::string Describe() const override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void SetMediationConsent(const std::string& key, bool granted) override;
    void Initialize(InitCallback done) override;
    AdId LoadFullScreen(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                        FullScreenListener listener) override;
    void ShowFullScreen(AdId ad, RewardCallback onReward) override;
    AdId CreateBanner(const std::string& adUnitId, AdSize size, BannerPlacement placement,
                      BannerListener listener) override;
    void LoadBanner(AdId banner, const AdRequest& request) override;
    void ShowBanner(AdId banner) override;
    void HideBanner(AdId banner) override;
    void SetBannerPlacement(AdId banner, BannerPlacement placement) override;
    float BannerWidthPx(AdId banner) const override;
    void Destroy(AdId ad) override;
    void OpenAdInspector(std::function<void(std::optional<AdError>)> done) override;

    // --- What the game's UI draws for the SDK, and the player's answers to it.
    // Bumped on every change of what is on screen, so a drawer copies only when something changed.
    std::uint64_t DisplayVersion() const;
    std::optional<SimShownFullScreen> ShownFullScreen() const;
    std::vector<SimBannerView> Banners() const;
    // Seconds left on the shown rewarded ad's countdown (0 when it has run out or nothing is shown).
    double RewardSecondsLeft() const;
    // The player closed the full-screen ad; a rewarded ad closed before its countdown ran out is not
    // watched. The closed notification follows on the worker.
    void CloseFullScreen();
    // The screen the SDK lays banners out on, in pixels, and its density.
    void SetScreen(float widthPx, float heightPx, float dpi);
    float Density() const;
    // A banner's rectangle in pixels (x, y from the top-left, width, height).
    struct PxRect {
        float x = 0, y = 0, w = 0, h = 0;
    };
    PxRect BannerRectPx(const SimBannerView& view) const;

    // --- For tests and logs.
    bool IsInitialized() const;
    std::vector<SimRequestRecord> Requests() const;
    RequestConfiguration LastRequestConfiguration() const;
    std::map<std::string, bool> MediationConsent() const;
    const SimAdsConfig& Config() const { return config_; }

private:
    enum class FullState { Loading, Loaded, Showing, Used };
    struct FullScreenAd {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        FullState state = FullState::Loading;
        FullScreenListener listener;
        RewardCallback onReward;
    };
    struct Banner {
        SimBannerView view;
        BannerListener listener;
    };

    // Decided when the request is made, on the caller's thread, so seeded runs repeat.
    LoadOutcome DecideOutcome(const std::string& adUnitId);
    static AdError ErrorFor(LoadOutcome outcome);
    void Record(AdFormat format, const std::string& adUnitId, const AdRequest& request);
    void FinishClose(AdId id);

    SimAdsConfig config_;
    SimWorker& worker_;
    const NetworkReachability* reachability_;
    mutable std::mutex mutex_;
    std::mt19937_64 rng_;
    std::map<std::string, std::size_t> sequenceAt_;
    AdId nextId_ = 1;
    bool initialized_ = false;
    double initializedAt_ = 0.0;
    std::map<AdId, FullScreenAd> fullScreen_;
    std::map<AdId, Banner> banners_;
    std::optional<SimShownFullScreen> shown_;
    std::uint64_t displayVersion_ = 0;
    float screenW_ = 1280.0f, screenH_ = 720.0f, dpi_ = 160.0f;
    std::vector<SimRequestRecord> requests_;
    RequestConfiguration requestConfiguration_;
    std::map<std::string, bool> mediationConsent_;
};

}  // namespace hv::adsdk
