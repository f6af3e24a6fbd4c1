#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/seams/house_ad_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/net/http_client.h"
#include "houseads/house_ad_catalogue.h"
#include "houseads/house_ad_settings.h"

namespace hv::houseads {

// What the house ads need from the rest of the game, handed over at assembly.
struct HouseAdEnvironment {
    std::unique_ptr<HttpClient> http;  // required
    std::filesystem::path dataDir;     // the picture cache lives here
    std::function<bool()> networkReachable = [] { return true; };
    // The native bridge's installed-package query: ids starting with `prefix`, each followed by a comma.
    std::function<std::string(const std::string& prefix)> packageList;
    std::function<void(std::string_view)> logError;  // the analytics facade's error report
    std::function<void(std::string_view name, std::string_view value)> setUserProperty;
    std::function<bool(std::string_view url)> openUrl;  // the one link opener (https and store links)
};

struct AnimatedFrame {
    std::uint32_t texture = 0;
    float timeUntilFrameChange = 0.1f;
};

struct HouseAdTexture {
    std::uint32_t staticTexture = 0;
    std::vector<AnimatedFrame> animatedTextureFrames;
    int animationFrames = 0;
};

// The house-ad catalogue: picks the catalogue for this store, downloads it from the house-ad server and
// merges it with the cached copy, rotates the ads each slot shows, loads and caches their pictures
// (rebuilding an animated PNG's frames as files of their own), reports impressions and clicks, and opens
// ad links. Everything runs on the main thread as routines spread over frames; the network answers come
// back through the HTTP client's poll in Update.
class HouseAdManager : public Component, public core::HouseAdManagerSeam {
public:
    static constexpr int kInternalScriptVersion = 34;
    static constexpr const char* kStoreKey = "IASAdvertData";
    static constexpr const char* kGamesLoggedKey = "IASTotalGamesLogged";

    void Configure(HouseAdSettings settings, HouseAdEnvironment environment);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The store start-up of the build has finished: the catalogue choice begins 20 frames later.
    void OnStoreStartupFinished();
    // Where the store kind and portal store come from once the build's store detection has finished;
    // asked each frame until it answers, then the start-up above follows with that store.
    struct StoreAnswer {
        std::string kind;    // "GooglePlay", "Portal" (or "UDP"), ...
        std::string portal;  // "HUAWEI", ... or empty
    };
    void WaitForStore(std::function<std::optional<StoreAnswer>()> source) {
        storeSource_ = std::move(source);
    }

    // Views' queries; each gives its "none" value when house ads are off or the ad is missing.
    bool IsAdReady(AdSize size, int offset) const;
    std::uint32_t GetAdTexture(AdSize size, int offset) const;
    const std::vector<AnimatedFrame>* GetAdTextureFrames(int adTextureId) const;
    const AdData* GetAdData(AdSize size, int offset) const;
    bool IsAnimatedAdTexture(AdSize size, int offset) const;
    char GetSlotChar(AdSize size, int offset) const;
    int GetUniqueUsableAdCount(AdSize size) const;

    void RefreshBanners(int slot) override;  // slot 0 only retries the catalogue download
    void RefreshBanners(AdSize size, bool forceChangeActive);
    void RefreshActiveAdSlots();
    // A view's rotation when it is switched on, run at the manager's next frame step: the views a screen
    // switches on together all pick their ad from the same rotation, so two offsets of one slot never
    // land on the same ad because one view's rotation ran between them.
    void RequestRefresh(AdSize size) { pendingRefreshes_.push_back(size); }
    void OnImpression(int adId);
    void OnClick(int adId);
    void OpenURL(std::string url);
    void RetryFailedPings();
    void ReDownloadIASData();
    void LoadAnimatedTextures(int adTextureId, AdSize size, int offset);
    bool IsAnimatedTextureAlreadyInLoadQueue(int adTextureId) const;
    void SaveIASData(bool now);

    bool StoreSupportsIAS() const { return storeSupportsIAS_; }
    const Catalogue& Data() const { return advertData_; }
    const HouseAdSettings& Settings() const { return settings_; }
    int ActivePings() const { return activePings_; }
    const std::map<std::string, int>& FailedPings() const { return failedPingURLs_; }
    std::string ActiveCatalogueUrl() const { return activeJsonURL_; }

    Event<> onIasDataReady;
    Event<int> onIasImageDownloaded;
    Event<int> onForceChangeWanted;
    Event<> onIasForceReset;
    Event<int> onAnimatedTexturesReady;

private:
    struct AnimationRequest {
        int adTextureId = -1;
        std::string fileName;  // "IAS_..." cache file
    };

    Routine StartUp();
    Routine DownloadCatalogue(bool cachePresent);
    Routine LoadSlotImages(AdSize size);
    Routine AnimationWorker();
    Routine OpenAfterReports(std::string url);
    Routine Ping(std::string url, bool retry);
    // Starts a request; the condition turns true once its answer is in `out`.
    std::function<bool()> Fetch(HttpRequest request, const std::shared_ptr<HttpResponse>& out);

    void ChooseCatalogue();
    void UpdateInstalledPackages();
    bool LoadCache(Catalogue& out) const;
    void FinishDownload();
    void DownloadFailed(const std::string& error, bool cachePresent);
    void DeleteStaleFiles() const;
    void DeleteAnimationFrames(const std::string& cacheFileName) const;
    void DestroyTextures();
    int AddTexture(std::uint32_t texture);
    std::string TrackingUrl(const char* kind, int adId) const;
    std::filesystem::path CachePath(const std::string& fileName) const;
    void Diagnostic(const std::string& text) const;
    void ReportError(const std::string& text) const;
    int BackscreenCount(AdSize size) const;

    HouseAdSettings settings_;
    HouseAdEnvironment env_;
    std::function<std::optional<StoreAnswer>()> storeSource_;
    bool configured_ = false;
    bool storeStartupSeen_ = false;
    bool storeSupportsIAS_ = false;
    std::string activeJsonURL_;
    int activeSlotId_ = 0;
    std::vector<std::string> installedApps_;
    Catalogue advertData_;
    bool hasCatalogue_ = false;  // advertData_ came from a download or the stored copy
    std::vector<HouseAdTexture> advertTextures_;
    int framesUntilIASSave_ = -1;
    bool hasQuitForceSaveBeenCalled_ = false;
    bool hasStartedIASDataDownloadThisSession_ = false;
    std::set<int> loggedImpressions_, loggedClicks_;
    std::map<std::string, int> failedPingURLs_;
    int activePings_ = 0;
    std::deque<AnimationRequest> animatedTextureLoadQueue_;
    RoutineHandle activeAnimatedTextureLoadRoutine_;
    std::vector<AdSize> pendingRefreshes_;
    std::vector<RoutineHandle> routines_;              // stopped on a full reload
    std::set<std::pair<int, char>> picturesInFlight_;  // (slot, letter) being fetched now
    std::vector<std::future<bool>> frameWrites_;  // animation frames composed and written off the main thread
    std::shared_ptr<std::atomic<bool>> quitting_ = std::make_shared<std::atomic<bool>>(false);
};

// True when a cache file name from the server can be used as a file name in the data folder: letters,
// digits, '_', '-' and '.', no "..", no path.
bool IsSafeCacheName(const std::string& fileName);

}  // namespace hv::houseads
