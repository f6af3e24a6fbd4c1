#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hv::adsdk {

// The game's view of a mobile-ads SDK with mediation. Every callback may arrive on any thread (the
// simulated SDK answers on its own worker thread); callers hand the answers to the main thread before
// they touch game state.

enum class AdFormat { Interstitial, Banner, Rewarded, RewardedInterstitial };
const char* AdFormatName(AdFormat format);

// An ad object the SDK created (a full-screen ad or a banner view). 0 is never a valid id.
using AdId = std::uint64_t;

enum class AdapterState { NotReady, Ready };

// One mediation adapter in the start-up status. Its state is read when asked, since adapters finish
// starting after the SDK reports its own start-up.
struct AdapterStatus {
    std::string name;
    std::string description;
    std::function<AdapterState()> state;
};

// The SDK's start-up report; the adapter map keeps the SDK's order.
struct InitializationStatus {
    std::vector<AdapterStatus> adapters;
};

enum class ChildDirectedTag { Unspecified, ChildDirected, NotChildDirected };

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
    ChildDirectedTag childDirected = ChildDirectedTag::Unspecified;
};

// One ad request: the extras the SDK forwards to the network ("npa" = "1" for non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// Error codes as ad SDKs number them.
enum AdErrorCode : int { kInternalError = 0, kInvalidRequest = 1, kNetworkError = 2, kNoFill = 3 };

struct AdError {
    int code = kInternalError;
    std::string message;
    std::string domain = "ads";
    std::optional<std::string> mediationResponse;
    std::string ToString() const;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// Named banner positions; TopLeft doubles as "placed by x/y" in the ad manager.
enum class BannerPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
const char* BannerPositionName(BannerPosition position);

// A banner size in density-independent units. Smart and adaptive sizes take the screen's width; their
// height is the SDK's choice for the screen (see SmartBannerHeightDp).
struct AdSize {
    enum class Kind { Fixed, Smart, AdaptiveFullWidth };
    Kind kind = Kind::Fixed;
    int width = 320;
    int height = 50;

    static AdSize Banner() { return {Kind::Fixed, 320, 50}; }
    static AdSize Leaderboard() { return {Kind::Fixed, 728, 90}; }
    static AdSize MediumRectangle() { return {Kind::Fixed, 300, 250}; }
    static AdSize IabBanner() { return {Kind::Fixed, 468, 60}; }
    static AdSize Smart() { return {Kind::Smart, -1, -2}; }
    static AdSize AdaptiveFullWidth() { return {Kind::AdaptiveFullWidth, -1, 0}; }
    static AdSize Custom(int w, int h) { return {Kind::Fixed, w, h}; }
    bool operator==(const AdSize&) const = default;
    std::string ToString() const;
};

// Smart banners are 32 units high on screens up to 400 units, 50 up to 720 and 90 above.
int SmartBannerHeightDp(float screenHeightDp);

struct BannerPlacement {
    BannerPosition position = BannerPosition::Top;
    bool useXY = false;
    int x = 0;  // density-independent units from the top-left corner
    int y = 0;
    bool operator==(const BannerPlacement&) const = default;
};

// What a full-screen ad reports after it loaded.
struct FullScreenListener {
    std::function<void(AdId)> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToShow;
};

struct BannerListener {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
};

class AdsSdk {
public:
    using InitCallback = std::function<void(const InitializationStatus&)>;
    using RewardCallback = std::function<void(const Reward&)>;

    virtual ~AdsSdk() = default;

    // Short text for logs and labels ("simulated" for the desktop stand-in).
    virtual std::string Describe() const = 0;

    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // The consent flag handed to a mediation network's adapter ("gdpr.consent" and the like).
    virtual void SetMediationConsent(const std::string& key, bool granted) = 0;
    // Starts the SDK; `done` is called once with the adapter map.
    virtual void Initialize(InitCallback done) = 0;

    // Full-screen formats (interstitial, rewarded, rewarded interstitial). Returns the new ad's id; the
    // listener reports the load's outcome and later the ad's opened/closed notifications.
    virtual AdId LoadFullScreen(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                                FullScreenListener listener) = 0;
    // Shows a loaded ad; the reward callback runs when a rewarded format has been watched to the end.
    virtual void ShowFullScreen(AdId ad, RewardCallback onReward) = 0;

    // Banner views: created at a placement, then loaded, shown, hidden, moved any number of times.
    virtual AdId CreateBanner(const std::string& adUnitId, AdSize size, BannerPlacement placement,
                              BannerListener listener) = 0;
    virtual void LoadBanner(AdId banner, const AdRequest& request) = 0;
    virtual void ShowBanner(AdId banner) = 0;
    virtual void HideBanner(AdId banner) = 0;
    virtual void SetBannerPlacement(AdId banner, BannerPlacement placement) = 0;
    // A banner view's width in pixels (0 for an unknown view).
    virtual float BannerWidthPx(AdId banner) const = 0;

    // Frees a full-screen ad or a banner view; later calls with the id do nothing.
    virtual void Destroy(AdId ad) = 0;

    // The tester's ad inspector; `done` receives an error or nothing.
    virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> done) = 0;
};

}  // namespace hv::adsdk
