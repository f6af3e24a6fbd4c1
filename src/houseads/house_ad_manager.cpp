/*
 * Runs the house ads from start-up to shutdown. Once the store is known, StartUp waits 20 frames,
 * picks a catalogue, loads the stored copy and starts the download, which replaces advertData_ on
 * success and refreshes the slots. Views ask by size and offset: that pair gives a letter, the
 * letter finds an AdData, and its adTextureId indexes advertTextures_. storeSupportsIAS_ gates
 * refreshes and reports, so they do nothing until a catalogue is chosen. Update has to keep
 * running, because it delivers HTTP answers, performs queued refreshes and counts down to the
 * save.
 */
#include "houseads/house_ad_manager.h"

#include <algorithm>
#include <random>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/texture_registry.h"
#include "houseads/house_ad_files.h"

namespace hv::houseads {

// "cat-1.png" passes; "a/b.png" fails on the slash, and "a..png" fails too because ".." is refused
// anywhere in the name.
bool IsSafeCacheName(const std::string& fileName) {
    if (fileName.empty() || fileName.size() > 120 || fileName.find("..") != std::string::npos) return false;
    // Explicit ranges keep the test independent of the locale; std::isalnum is also undefined for
    // negative char values, which UTF-8 bytes can be.
    return std::all_of(fileName.begin(), fileName.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Has to run before the store answer is handled. Without a client configured_ stays false,
// OnStoreStartupFinished returns at once and storeSupportsIAS_ never turns true, so no request is
// started on a null client.
void HouseAdManager::Configure(HouseAdSettings settings, HouseAdEnvironment environment) {
    settings_ = std::move(settings);
    env_ = std::move(environment);
    // Tests env_, not the parameter, whose unique_ptr is null after the move.
    configured_ = env_.http != nullptr;
    if (!configured_) log::Error("House ads: no HTTP client was given; house ads are off");
}

void HouseAdManager::Start() {
    log::Info("House ads: {} ({})", settings_.packageId, settings_.appVersion);
}

void HouseAdManager::OnStoreStartupFinished() {
    // Only the first notice counts.
    if (storeStartupSeen_ || !configured_ || !settings_.enabled) return;
    storeStartupSeen_ = true;
    // The handle is kept so that ReDownloadIASData can stop the routine.
    routines_.push_back(StartRoutine(StartUp()));
}

void HouseAdManager::Diagnostic(const std::string& text) const {
    if (settings_.advancedLogging) log::Info("{}", text);
}

void HouseAdManager::ReportError(const std::string& text) const {
    log::Error("{}", text);
    if (env_.logError) env_.logError(text);
}

int HouseAdManager::BackscreenCount(AdSize size) const {
    return size == AdSize::Tall ? settings_.tallBackscreenAds : settings_.squareBackscreenAds;
}

// The prefix is what DeleteStaleFiles uses to tell cache files from other files in the folder, so
// names must be built here.
std::filesystem::path HouseAdManager::CachePath(const std::string& fileName) const {
    return env_.dataDir / (std::string(kCachePrefix) + fileName);
}

// The order matters: the store choice sets the URL, the installed list feeds the later parse, and
// the cache must be loaded before the download because it is both the merge source and the
// fallback.
Routine HouseAdManager::StartUp() {
    for (int i = 0; i < 20; ++i) co_await NextFrame{};
    ChooseCatalogue();
    if (!storeSupportsIAS_) {
        log::Info("IAS not supported on this app store!");
        co_return;
    }
    // Logs only the part after the last slash: a URL ending in "/ad/3.json" gives "3.json".
    const std::string last = activeJsonURL_.substr(activeJsonURL_.rfind('/') + 1);
    log::Info("IAS Init [{}] {} ({}) ({})", kInternalScriptVersion, settings_.packageId, settings_.appVersion,
              last);
    UpdateInstalledPackages();
    const bool cachePresent = LoadCache(advertData_);
    hasCatalogue_ = cachePresent;
    routines_.push_back(StartRoutine(DownloadCatalogue(cachePresent)));
}

// The houseads:: qualifier reaches the free function, which this member's name would otherwise
// hide. With number 3 on the primary server the URL is primaryServer + "/ad/3.json"; the server
// setting must therefore carry no trailing slash.
void HouseAdManager::ChooseCatalogue() {
    const CatalogueChoice choice = houseads::ChooseCatalogue(settings_.store, settings_.portalStore,
                                                             settings_.packageId, settings_.platform);
    storeSupportsIAS_ = choice.supported;
    if (!choice.supported) return;
    activeSlotId_ = choice.number;
    activeJsonURL_ = (choice.primaryServer ? settings_.primaryServer : settings_.secondaryServer) + "/ad/" +
                     std::to_string(choice.number) + ".json";
}

void HouseAdManager::UpdateInstalledPackages() {
    // The fallback imitates the native query's format, in which a comma follows each id, so
    // InstalledAppsFrom can read either source.
    const auto list = [&](const std::string& prefix) {
        if (env_.packageList) return env_.packageList(prefix);
        std::string out;
        for (const std::string& id : settings_.installedPackages)
            if (id.rfind(prefix, 0) == 0) out += id + ",";
        return out;
    };
    const std::string maker = list("com.torvik."), partner = list("com.dunmeregames.");
    installedApps_ = InstalledAppsFrom(maker, partner);
    PreferenceStore* prefs = PreferenceStore::Instance();
    const bool any = !installedApps_.empty();
    // The count is sent once per stored preference set. When no games are found the key stays
    // unset, so a later launch checks again.
    if (any && prefs && !prefs->HasKey(kGamesLoggedKey)) {
        if (env_.setUserProperty)
            env_.setUserProperty("torvik_games_installed", std::to_string(installedApps_.size()));
        prefs->SetInt(kGamesLoggedKey, 1);
    }
}

// Clears `out` first, so a false return leaves an empty catalogue rather than the previous one.
bool HouseAdManager::LoadCache(Catalogue& out) const {
    out = Catalogue{};
    PreferenceStore* prefs = PreferenceStore::Instance();
    if (!prefs || !prefs->HasKey(kStoreKey)) return false;
    std::string reason;
    bool formatChanged = false;
    auto cached = DeserialiseCatalogue(prefs->GetString(kStoreKey), &reason, &formatChanged);
    if (!cached) {
        // The stored copy stays until a good download replaces it.
        if (formatChanged)
            log::Error("IAS data format has changed - it will be rebuilt");
        else
            log::Error("IAS data corrupt - it will be rebuilt | {}", reason);
        return false;
    }
    for (AdSlotData& slot : cached->slotInts)
        for (AdData& ad : slot.advert) {
            // Texture ids are indexes into this session's advertTextures_. A saved id would point
            // at nothing, or at another ad's picture, so the loading state starts afresh.
            ad.adTextureId = -1;
            ad.isTextureReady = false;
            ad.isDownloading = false;
        }
    out = std::move(*cached);
    return true;
}

// The callback shares ownership of both objects. If the waiting routine is stopped first, a late
// answer still writes to live memory. The response is filled before the flag is set, so a true
// condition means the answer is complete.
std::function<bool()> HouseAdManager::Fetch(HttpRequest request, const std::shared_ptr<HttpResponse>& out) {
    auto done = std::make_shared<bool>(false);
    env_.http->Get(std::move(request), [out, done](HttpResponse r) {
        *out = std::move(r);
        *done = true;
    });
    return [done] { return *done; };
}

// advertData_ stays as it is until a parse has succeeded, so each earlier exit leaves the cached
// catalogue in use.
Routine HouseAdManager::DownloadCatalogue(bool cachePresent) {
    // Leaves hasStartedIASDataDownloadThisSession_ untouched when offline, so a later refresh can
    // retry once the network is back.
    if (!env_.networkReachable()) {
        log::Info("IAS Done (Cached mode)");
        FinishDownload();
        co_return;
    }
    hasStartedIASDataDownloadThisSession_ = true;
    std::optional<Catalogue> cached;
    if (cachePresent) {
        // Works on a copy, so the https rewrite touches only the merge source and not the
        // catalogue being shown.
        cached = advertData_;
        for (AdSlotData& slot : cached->slotInts)
            for (AdData& ad : slot.advert) {
                ad.imgUrl = ForceHttps(ad.imgUrl);
                ad.adUrl = ForceHttps(ad.adUrl);
            }
    }
    HttpRequest request;
    request.url = ForceHttps(activeJsonURL_);
    request.maxBytes = 1u << 20;  // a catalogue is a few kilobytes
    auto response = std::make_shared<HttpResponse>();
    // A named awaiter: GCC 12 destroys a temporary's captures twice inside co_await.
    WaitUntil arrived{Fetch(request, response)};
    co_await arrived;
    if (!response->ok) {
        DownloadFailed("IAS JSON download error - " + response->error, cachePresent);
        co_return;
    }
    // A body with this phrase goes on to the parser whatever its status, so the parser's own error
    // is the one handled.
    if (response->status != 200 && response->Text().find("There was an error") == std::string::npos) {
        DownloadFailed("IAS JSON download error - HTTP status " + std::to_string(response->status),
                       cachePresent);
        co_return;
    }
    ParseContext context;
    context.bundleId = settings_.packageId;
    context.googlePlayBuild = settings_.store == "GooglePlay" || settings_.store == "fake";
    context.enableAnimatedAdSupport = settings_.enableAnimatedAdSupport;
    context.installedApps = installedApps_;
    ParseResult parsed = ParseCatalogue(response->Text(), context, cached ? &*cached : nullptr);
    for (const std::string& line : parsed.diagnostics) Diagnostic(line);
    if (!parsed.catalogue) {
        // Errors that begin with "IAS " are reported. Others go to the diagnostic log only, and
        // the empty string passed on keeps DownloadFailed from reporting them.
        if (parsed.error.rfind("IAS ", 0) != 0) Diagnostic(parsed.error);
        DownloadFailed(parsed.error.rfind("IAS ", 0) == 0 ? parsed.error : std::string(), cachePresent);
        co_return;
    }
    // Names from the server become file names in the data folder: none may leave it.
    for (AdSlotData& slot : parsed.catalogue->slotInts) {
        // Drops just the offending ad; the rest of the slot stays usable.
        const auto unsafe = [&](const AdData& ad) {
            if (IsSafeCacheName(ad.fileName)) return false;
            ReportError("IAS ad " + std::to_string(ad.adUniqueId) +
                        " has an unusable file name and is skipped");
            return true;
        };
        slot.advert.erase(std::remove_if(slot.advert.begin(), slot.advert.end(), unsafe), slot.advert.end());
    }
    advertData_ = std::move(*parsed.catalogue);
    hasCatalogue_ = true;
    if (parsed.firstLaunch) {
        log::Info("First time launch, randomising IAS offset");
        // Not the game's seeded generator: which ad comes first must not shift a seeded run's course.
        static std::mt19937 generator{std::random_device{}()};
        // The callback returns 0 to n - 1, so n = 4 gives 0, 1, 2 or 3. It needs n of at least 1,
        // because the distribution requires its lower bound not to exceed the upper.
        RandomiseRotation(advertData_,
                          [](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); });
    } else {
        log::Info("Repeated launch, continuing from last IAS offset");
    }
    // Runs after advertData_ is replaced, because the new catalogue decides what is kept, and
    // before FinishDownload starts the picture loads.
    DeleteStaleFiles();
    co_await NextFrame{};
    log::Info("IAS Done");
    FinishDownload();
}

// An empty error means the cause was already logged. With no cached catalogue, onIasDataReady is
// not raised and no slot is refreshed.
void HouseAdManager::DownloadFailed(const std::string& error, bool cachePresent) {
    if (!error.empty()) ReportError(error);
    // The server may be back later: the next slot-less refresh (menu and map buttons) tries again.
    hasStartedIASDataDownloadThisSession_ = false;
    // Meanwhile the cached catalogue serves, as it would offline.
    if (cachePresent) {
        log::Info("IAS Done (Cached mode)");
        FinishDownload();
    }
}

// The save is only scheduled here, so what gets written 200 frames later includes the rotation
// done by the refresh below. Offline with no cache also ends here; hasCatalogue_ then prevents an
// empty save.
void HouseAdManager::FinishDownload() {
    framesUntilIASSave_ = 200;
    onIasDataReady.Raise();
    RefreshActiveAdSlots();
}

void HouseAdManager::DeleteStaleFiles() const {
    std::error_code ec;
    // Paths are collected first and removed afterwards, since it is unspecified whether a
    // directory iterator still yields entries deleted during the walk.
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(env_.dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kCachePrefix, 0) != 0) continue;
        bool keep = false;
        for (const AdSlotData& slot : advertData_.slotInts)
            for (const AdData& ad : slot.advert) {
                const std::string own = std::string(kCachePrefix) + ad.fileName;
                // Frame files carry more than the ad's own name, so they are matched by its stem.
                // They are kept only while the ad is still marked animated; a still picture must
                // match exactly.
                if (name.find("_frame") != std::string::npos)
                    keep = keep || (ad.hasAnimatedImage && name.find(StemOf(own)) != std::string::npos);
                else
                    keep = keep || name == own;
            }
        if (!keep) doomed.push_back(entry.path());
    }
    for (const auto& path : doomed) {
        Diagnostic("Deleting unused IAS file: " + path.string());
        std::filesystem::remove(path, ec);
    }
}

// The pattern must match from the start of the name, so the still picture, which lacks "_frame_",
// survives.
void HouseAdManager::DeleteAnimationFrames(const std::string& cacheFileName) const {
    const std::string pattern = StemOf(cacheFileName) + "_frame_";
    std::error_code ec;
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(env_.dataDir, ec))
        if (entry.path().filename().string().rfind(pattern, 0) == 0) doomed.push_back(entry.path());
    for (const auto& path : doomed) {
        Diagnostic("Deleting old IAS frame to be rebuilt: " + path.string());
        std::filesystem::remove(path, ec);
    }
}

char HouseAdManager::GetSlotChar(AdSize size, int offset) const {
    return houseads::GetSlotChar(advertData_, size, offset, BackscreenCount(size));
}

// The pointer leads into advertData_, which a download or reload replaces, so fetch it again
// instead of keeping it. A letter of 0 means no ad fits this offset.
const AdData* HouseAdManager::GetAdData(AdSize size, int offset) const {
    if (!storeSupportsIAS_) return nullptr;
    const char letter = GetSlotChar(size, offset);
    return letter ? advertData_.Ad(static_cast<int>(size), letter) : nullptr;
}

bool HouseAdManager::IsAdReady(AdSize size, int offset) const {
    const AdData* ad = GetAdData(size, offset);
    return ad && ad->isTextureReady;
}

// Returns 0 for "no picture". The range check covers ids of -1 and ids left over after
// DestroyTextures emptied the list.
std::uint32_t HouseAdManager::GetAdTexture(AdSize size, int offset) const {
    const AdData* ad = GetAdData(size, offset);
    if (!ad || ad->adTextureId < 0 || ad->adTextureId >= static_cast<int>(advertTextures_.size())) return 0;
    return advertTextures_[static_cast<std::size_t>(ad->adTextureId)].staticTexture;
}

// A valid id whose frames are not built gives an empty list, not null, so callers check both.
// AddTexture can reallocate the vector, which makes a kept pointer dangle.
const std::vector<AnimatedFrame>* HouseAdManager::GetAdTextureFrames(int adTextureId) const {
    if (adTextureId < 0 || adTextureId >= static_cast<int>(advertTextures_.size())) return nullptr;
    return &advertTextures_[static_cast<std::size_t>(adTextureId)].animatedTextureFrames;
}

// Tells whether the ad is meant to be animated, not whether its frames are loaded.
bool HouseAdManager::IsAnimatedAdTexture(AdSize size, int offset) const {
    const AdData* ad = GetAdData(size, offset);
    return ad && settings_.enableAnimatedAdSupport && ad->hasAnimatedImage;
}

int HouseAdManager::GetUniqueUsableAdCount(AdSize size) const {
    return storeSupportsIAS_ ? UniqueUsableAdCount(advertData_, size) : 0;
}

void HouseAdManager::RefreshBanners(int slot) {
    if (slot == static_cast<int>(AdSize::Square) || slot == static_cast<int>(AdSize::Tall)) {
        RefreshBanners(static_cast<AdSize>(slot), false);
        return;
    }
    // No slot: only a retry of the catalogue download when none began since launch.
    if (!storeSupportsIAS_) return;
    if (!hasStartedIASDataDownloadThisSession_ && env_.networkReachable()) {
        log::Info("Internet reachable, retrying IAS data download..");
        ReDownloadIASData();
    }
}

// A blacklisted slot neither rotates nor loads pictures, yet forceChangeActive still raises the
// event for it. A missing slot leads to a new download only if none has started and the network is
// reachable.
void HouseAdManager::RefreshBanners(AdSize size, bool forceChangeActive) {
    if (!storeSupportsIAS_) return;
    const int number = static_cast<int>(size);
    AdSlotData* slot = advertData_.Slot(number);
    if (!slot) {
        if (!hasStartedIASDataDownloadThisSession_ && env_.networkReachable()) {
            log::Info("Internet reachable, retrying IAS data download..");
            ReDownloadIASData();
        } else {
            Diagnostic("Refresh failed, blacklisted? Slot " + std::to_string(number));
        }
        return;
    }
    Diagnostic("Refreshing banners for adSize: " + std::to_string(number) + " has custom data? NO");
    const auto& blacklist = settings_.blacklistedSlots;
    if (std::find(blacklist.begin(), blacklist.end(), number) == blacklist.end()) {
        // Rotates before the loading routine starts, so that the routine works from the new ad
        // order.
        Rotate(advertData_, size, BackscreenCount(size));
        routines_.push_back(StartRoutine(LoadSlotImages(size)));
    }
    if (forceChangeActive) onForceChangeWanted.Raise(number);
}

// Stops at the first number without a slot, so slots must be numbered from 1 without gaps.
void HouseAdManager::RefreshActiveAdSlots() {
    Diagnostic("Refreshing active ad slots..");
    for (int n = 1; advertData_.Slot(n); ++n) RefreshBanners(static_cast<AdSize>(n), false);
}

// The number in the middle is the catalogue's, not the ad size: a click on ad 12 from catalogue 3
// gives "/click/3/12". Reports go to the primary server even when the catalogue came from the
// secondary.
std::string HouseAdManager::TrackingUrl(const char* kind, int adId) const {
    return settings_.primaryServer + "/" + kind + "/" + std::to_string(activeSlotId_) + "/" +
           std::to_string(adId);
}

// The insert is the last test, so an id is marked only when it will be reported. The set survives
// a reload, which limits each ad to one impression report per manager lifetime.
void HouseAdManager::OnImpression(int adId) {
    if (!storeSupportsIAS_ || adId < 0 || !loggedImpressions_.insert(adId).second) return;
    const std::string url = TrackingUrl("track", adId);
    Diagnostic("Logging IAS impression to: " + url);
    // The handle is not put in routines_. A ping stopped by a reload would never lower
    // activePings_ again, and OpenAfterReports would then wait its full time on each link.
    StartRoutine(Ping(url, false));
}

void HouseAdManager::OnClick(int adId) {
    if (!storeSupportsIAS_ || adId < 0 || !loggedClicks_.insert(adId).second) return;
    const std::string url = TrackingUrl("click", adId);
    Diagnostic("Logging IAS click to: " + url);
    StartRoutine(Ping(url, false));
}

// Takes the URL by value because the routine outlives the caller's local string.
Routine HouseAdManager::Ping(std::string url, bool retry) {
    ++activePings_;
    HttpRequest request;
    request.url = url;
    request.maxBytes = 64u << 10;
    request.timeoutSeconds = 10.0;
    auto response = std::make_shared<HttpResponse>();
    // A named awaiter: GCC 12 destroys a temporary's captures twice inside co_await.
    WaitUntil arrived{Fetch(request, response)};
    co_await arrived;
    --activePings_;
    const bool ok = response->Succeeded();
    if (!retry) {
        if (ok) {
            Diagnostic("Successfully pinged: " + url);
        } else {
            Diagnostic("Ping failed, it will retry soon: " + url);
            // Counts failures per URL; RetryFailedPings sends that many retries.
            ++failedPingURLs_[url];
        }
    } else if (ok) {
        // A successful retry settles one failure: a count of 1 drops to 0 and the entry goes. A
        // failed retry leaves the count alone, so the next round tries again.
        if (auto it = failedPingURLs_.find(url); it != failedPingURLs_.end() && --it->second <= 0)
            failedPingURLs_.erase(it);
        Diagnostic("Successful response retrying URL ping - " + url);
    } else {
        Diagnostic("Invalid response retrying URL ping - " + url +
                   " response code: " + std::to_string(response->status));
    }
}

void HouseAdManager::RetryFailedPings() {
    for (const auto& [url, count] : failedPingURLs_)
        for (int i = 0; i < count; ++i) StartRoutine(Ping(url, true));
}

void HouseAdManager::OpenURL(std::string url) {
    StartRoutine(OpenAfterReports(std::move(url)));
}

Routine HouseAdManager::OpenAfterReports(std::string url) {
    // After this frame the loop waits in steps of 0.05 s, about 40 at most, and ends early once
    // activePings_ reaches 0.
    co_await NextFrame{};
    // Let the tap's report reach the server first, but never keep the player waiting long.
    for (float waited = 0.0f; activePings_ > 0 && waited < 2.0f; waited += 0.05f)
        co_await WaitForSecondsRealtime{0.05f};
    if (!env_.openUrl || !env_.openUrl(url))
        log::Warn("House ads: the link {} was not opened", url.substr(0, 200));
}

// Saves first, because LoadCache below reads that copy back and would otherwise lose the latest
// rotation. Routines are stopped before the textures go, so none continues with ids that no longer
// exist.
void HouseAdManager::ReDownloadIASData() {
    SaveIASData(true);
    // Views must let go of their texture handles before DestroyTextures frees them.
    onIasForceReset.Raise();
    for (RoutineHandle h : routines_) StopRoutine(h);
    routines_.clear();
    picturesInFlight_.clear();
    if (activeAnimatedTextureLoadRoutine_) StopRoutine(activeAnimatedTextureLoadRoutine_);
    activeAnimatedTextureLoadRoutine_ = {};
    animatedTextureLoadQueue_.clear();
    DestroyTextures();
    const bool cachePresent = LoadCache(advertData_);
    hasCatalogue_ = cachePresent;
    routines_.push_back(StartRoutine(DownloadCatalogue(cachePresent)));
}

// Clearing the list invalidates the adTextureId values still held in advertData_; the reload
// resets them through LoadCache.
void HouseAdManager::DestroyTextures() {
    if (TextureRegistry* registry = TextureRegistry::Instance()) {
        for (const HouseAdTexture& t : advertTextures_) {
            if (t.staticTexture) registry->Destroy(t.staticTexture);
            for (const AnimatedFrame& f : t.animatedTextureFrames)
                if (f.texture) registry->Destroy(f.texture);
        }
    }
    advertTextures_.clear();
}

// The id is the position in the list: the first texture gets 0. Entries are only appended or
// cleared together, since erasing one would shift the ids after it.
int HouseAdManager::AddTexture(std::uint32_t texture) {
    advertTextures_.push_back({texture, {}, 0});
    return static_cast<int>(advertTextures_.size()) - 1;
}

// A delayed call restarts the countdown, so a burst of changes ends in one write. At 60 frames a
// second, 200 frames are about 3.3 seconds; -1 means no save is pending.
void HouseAdManager::SaveIASData(bool now) {
    if (!now) {
        framesUntilIASSave_ = 200;
        return;
    }
    framesUntilIASSave_ = -1;
    PreferenceStore* prefs = PreferenceStore::Instance();
    // Without a downloaded or cached catalogue there is nothing to keep, and an empty one written now
    // would take the place of a stored copy this build could not read.
    if (!prefs || !storeSupportsIAS_ || !hasCatalogue_) return;
    prefs->SetString(kStoreKey, SerialiseCatalogue(advertData_));
    prefs->Save();
}

void HouseAdManager::Update() {
    if (!storeStartupSeen_ && storeSource_) {
        if (std::optional<StoreAnswer> store = storeSource_()) {
            settings_.store = store->kind;
            settings_.portalStore = store->portal;
            OnStoreStartupFinished();
        }
    }
    // The list is swapped out before the loop, so a request made during a refresh waits for the
    // next frame instead of changing the vector being walked. Repeated sizes are not merged.
    for (const AdSize size : std::exchange(pendingRefreshes_, {})) RefreshBanners(size, false);
    // Callbacks from Fetch run here, which is what lets the waiting routines continue.
    if (env_.http) env_.http->Poll();
    if (storeSupportsIAS_ && framesUntilIASSave_ > 0 && --framesUntilIASSave_ == 0) SaveIASData(true);
}

void HouseAdManager::OnDestroy() {
    if (!hasQuitForceSaveBeenCalled_ && storeSupportsIAS_) {
        hasQuitForceSaveBeenCalled_ = true;
        SaveIASData(true);
    }
    *quitting_ = true;  // frame builds still under way stop after their current frame
    // Waits for the writers to finish; the quit flag is set first so that this wait stays short.
    for (auto& f : frameWrites_) f.wait();
    frameWrites_.clear();
    DestroyTextures();
}

}  // namespace hv::houseads
