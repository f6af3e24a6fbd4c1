/*
 * Loads, shows and reloads ads for four formats, each with its own list of slots addressed by a
 * ref index. A load marks its slot at once and then posts the SDK request; the SDK's answers come
 * back through the same dispatcher to the main thread, where the Ad... handlers update the slot
 * and raise events. A slot's wantedVisible flag carries a show request across a load that is still
 * under way, so an ad asked for too early appears when it arrives. Failed loads go to a delayed
 * retry that moves through the format's ad-unit ids. Configure must come before InitializeAdMob,
 * Awake before anything is posted, and full-screen loads are ignored until
 * DelayedInitialisationCompletion has finished.
 */
#include "ads/ad_manager.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "services/dispatcher/main_thread_dispatcher.h"
#include "services/store/store_manager.h"

namespace hv::ads {
namespace {

using adsdk::AdFormat;

// What differs between the formats: the names in debug lines, analytics and error texts.
struct FormatTexts {
    const char* debugName;
    const char* firstLoadLabel;  // "admob_ttl" label of the first good load since launch
    const char* retryEnding;     // after "Waiting N"
    const char* invalidRef;      // after the ref id
    const char* failedEvent;     // analytics event of a failed load
};

// Indexed by the numeric value of AdFormat with no range check, so the rows must stay in the
// enum's order and a new format needs a row here.
constexpr std::array<FormatTexts, 4> kFormatTexts{{
    // AdFormat::Interstitial
    {"Interstitial", "first_int_load", " seconds to retry interstitial ad loading..",
     " is an invalid interstitial ref id, increase the size of the interstitialId array to increase how "
     "many interstitials can be loaded at once.",
     "interstitial_ad_load_failed"},
    // AdFormat::Banner
    {"Banner", "first_ban_load", " seconds to retry banner ad loading..",
     " is an invalid banner ad ref id, increase the size of the bannerId array to increase how many banner "
     "ads can be loaded at once.",
     "banner_ad_load_failed"},
    // AdFormat::Rewarded
    {"Reward", "first_rw_load", " seconds to retry reward ad loading..",
     " is an invalid reward ad ref id, increase the size of the rewardId array to increase how many reward "
     "ads can be loaded at once.",
     "reward_ad_load_failed"},
    // AdFormat::RewardedInterstitial
    {"Rewarded Interstitial", "first_rwint_load", " seconds to retry rewarded interstitial ad loading..",
     " is an invalid rewarded interstitial ad ref id, increase the size of the rewardedIntId array to "
     "increase how many rewarded interstitial ads can be loaded at once.",
     "reward_ad_load_failed"},
}};

const FormatTexts& Texts(AdFormat f) {
    return kFormatTexts[static_cast<std::size_t>(f)];
}

bool IsRewarded(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

// Makes one idle slot per configured entry, in the same order, so a ref id is simply the index
// into the settings list. An empty list gives a format with no slots, which FullScreenGuard then
// turns into silent no-ops.
std::vector<AdSlot> SlotsFrom(const std::vector<AdFloorIds>& data) {
    std::vector<AdSlot> slots(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) slots[i].floors = data[i].floorId;
    return slots;
}

}  // namespace

AdManager::~AdManager() = default;

// The pointers are stored, not owned, so what they point to must outlive their use here. All slot
// lists are built anew, which discards any loading or ready state; call this before start-up, not
// between loads.
void AdManager::Configure(const AdSettings& settings, adsdk::AdsSdk* sdk,
                          const adsdk::NetworkReachability* reachability, PreferenceStore* prefs,
                          MainThreadDispatcher* dispatcher) {
    settings_ = settings;
    // The cached pointer refers to data inside settings_, so it is dropped along with the old
    // settings and the platform is chosen afresh.
    cachedPlatformData_ = nullptr;
    sdk_ = sdk;
    reachability_ = reachability;
    prefs_ = prefs;
    dispatcher_ = dispatcher;
    // Switching AdMob off when there is no SDK is what keeps the later sdk_ calls from meeting a
    // null pointer: InitializeAdMob and FullScreenGuard both stop on this flag.
    if (sdk_ == nullptr) settings_.enableAdMob = false;
    if (prefs_ == nullptr) prefs_ = PreferenceStore::Instance();
    if (prefs_ != nullptr) {
        // The stored preference can only turn test mode on. If the settings already enable it, a
        // stored 0 leaves it enabled. Test mode chosen this way also brings debug logging with it.
        if (prefs_->GetInt(kPrefTestMode, 0) == 1) settings_.debugLogging = settings_.enableTestMode = true;
        isGrantedPersonalisation_ = prefs_->GetInt(kPrefPersonalisation, 0) == 1;
        isMatureUser_ = prefs_->GetInt(kPrefMature, 0) == 1;
    }
    const PlatformAdData& data = GetPlatformAdData();
    Mut(AdFormat::Interstitial).slots = SlotsFrom(data.interstitialFloorData);
    Mut(AdFormat::Banner).slots = SlotsFrom(data.bannerFloorData);
    Mut(AdFormat::Rewarded).slots = SlotsFrom(data.rewardFloorData);
    Mut(AdFormat::RewardedInterstitial).slots = SlotsFrom(data.rewardedInterstitialFloorData);
    SetUpBannerSlots();
}

// Chooses between the two Android data sets; with no store manager it assumes Google Play. The
// result refers into settings_, so it must not be kept across another Configure.
const PlatformAdData& AdManager::GetPlatformAdData() const {
    if (cachedPlatformData_ != nullptr) return *cachedPlatformData_;
    const bool googlePlay = store_ == nullptr || store_->ActiveStore() == services::StoreKind::GooglePlay;
    const PlatformAdData& data = googlePlay ? settings_.platformAdData.androidAdData
                                            : settings_.platformAdData.thirdPartyAndroidAdData;
    // The choice is remembered only once the store has initialised. Until then the active store is
    // asked on every call, so an early answer cannot become fixed.
    if (store_ != nullptr && store_->hasInitialized()) cachedPlatformData_ = &data;
    return data;
}

void AdManager::Awake() {
    registration_.KeepFirst<AdManager>(this);
    // Serves as a life token: posted tasks hold a weak pointer to it and do nothing once the
    // manager has gone. Before this line runs the token is empty, so anything posted earlier is
    // dropped as well.
    alive_ = std::make_shared<AdManager*>(this);
}

void AdManager::Start() {
    if (dispatcher_ == nullptr) dispatcher_ = MainThreadDispatcher::Instance();
}

void AdManager::Debug(const std::string& line) const {
    if (settings_.debugLogging) log::Info("AdMob Debug - {}", line);
}

// Without an analytics callback the event is only written to the log. Despite the word "pending"
// there, it is not stored for sending later.
void AdManager::Analytics(const std::string& event, const std::string& label, float value) const {
    if (analytics_)
        analytics_(event, label, value);
    else
        log::Info("Analytics (pending): {} {} {}", event, label, value);
}

// Returns a function that may be called from an SDK thread, even after the manager is destroyed.
// For that reason it captures the dispatcher and a weak life token rather than this, and the
// manager is touched only inside the queued task, after the lock has succeeded.
AdManager::Poster AdManager::MakePoster() const {
    MainThreadDispatcher* dispatcher =
        dispatcher_ != nullptr ? dispatcher_ : MainThreadDispatcher::Instance();
    std::weak_ptr<AdManager*> alive = alive_;
    return [dispatcher, alive](std::function<void(AdManager&)> task) {
        if (dispatcher == nullptr) {
            log::Error("Ads: no main-thread dispatcher; an ad SDK answer was dropped");
            return;
        }
        dispatcher->Enqueue([alive, task = std::move(task)] {
            if (const auto self = alive.lock()) task(**self);
        });
    };
}

// Goes through the dispatcher even when the caller is already on the main thread, so do not count
// on the task's effects in the code that follows the call.
void AdManager::Post(std::function<void(AdManager&)> task) {
    MakePoster()(std::move(task));
}

bool AdManager::ValidRef(AdFormat format, int ref) const {
    if (ref >= 0 && ref < SlotCount(format)) return true;
    log::Error("{}{}", ref, Texts(format).invalidRef);
    return false;
}

// Returns a copy for inspection. Unlike ValidRef, a ref out of range is not logged; it gives a
// default slot.
AdSlot AdManager::SlotState(AdFormat format, int ref) const {
    if (ref < 0 || ref >= SlotCount(format)) return {};
    return Slots(format).slots[ref];
}

// Takes effect from the next ad request, because GenerateAdRequest reads the flag each time. Ads
// already loaded keep the consent they were requested with.
void AdManager::SetPersonalisationGranted(bool granted) {
    isGrantedPersonalisation_ = granted;
    if (prefs_ != nullptr) prefs_->SetInt(kPrefPersonalisation, granted ? 1 : 0);
}

void AdManager::SetMatureUser(bool mature) {
    isMatureUser_ = mature;
    if (prefs_ != nullptr) prefs_->SetInt(kPrefMature, mature ? 1 : 0);
}

// --- Start-up ---------------------------------------------------------------------------------------

void AdManager::InitializeAdMob() {
    if (!settings_.enableAdMob) {
        log::Info("AdMob is not enabled, no adverts will be triggered!");
        return;
    }
    hasAdMobInitializeBeenCalled_ = true;
    // Both start-up times sent to analytics count from here: "init_partial" up to the SDK's
    // answer, "init_full" up to the point where the adapters have been waited for.
    startTime_ = world().time().unscaledTime;
    const PlatformAdData& data = GetPlatformAdData();
    Debug("App ID: " + data.appId);
    Debug(std::string("Child Directed Treatment: ") + (data.tagForChildDirectedTreatment ? "True" : "False"));
    adsdk::RequestConfiguration configuration;
    if (settings_.enableTestMode) {
        configuration.testDeviceIds.push_back("SIMULATOR");
        configuration.testDeviceIds.insert(configuration.testDeviceIds.end(), data.testDeviceIds.begin(),
                                           data.testDeviceIds.end());
    }
    configuration.childDirected = data.tagForChildDirectedTreatment
                                      ? adsdk::ChildDirectedTag::ChildDirected
                                      : adsdk::ChildDirectedTag::NotChildDirected;
    sdk_->SetRequestConfiguration(configuration);
    // The status is copied into the posted task because the reference is only good during the
    // SDK's callback. The enable flag is tested again in the task, since settings may have changed
    // while the SDK was starting.
    sdk_->Initialize([post = MakePoster()](const adsdk::InitializationStatus& status) {
        post([status](AdManager& self) {
            if (!self.settings_.enableAdMob) return;
            self.Analytics("admob_ttl", "init_partial",
                           static_cast<float>(self.world().time().unscaledTime - self.startTime_));
            self.StartRoutine(self.DelayedInitialisationCompletion(status));
        });
    });
}

// The status is taken by value so that the coroutine owns it across its waits; a reference could
// dangle after the first suspended frame.
Routine AdManager::DelayedInitialisationCompletion(adsdk::InitializationStatus status) {
    Debug("AdMob Initialization Complete!");
    for (const adsdk::AdapterStatus& adapter : status.adapters) {
        Debug("=======================================");
        Debug("AdMob Adapter: " + adapter.name);
        Debug(adapter.description);
        int waited = 0;
        // Each adapter gets at most 5 frames, one adapter after another, and a timeout is logged
        // without stopping start-up. Two adapters that never become ready cost 5 + 5 frames, plus
        // the one below: 11 in all. An adapter with no state function counts as ready.
        while (adapter.state && adapter.state() == adsdk::AdapterState::NotReady && waited < 5) {
            co_await NextFrame{};
            ++waited;
        }
        if (adapter.state && adapter.state() == adsdk::AdapterState::NotReady)
            log::Error("Waited {} frames but {} never became ready..", waited, adapter.name);
        else
            Debug("Waited " + std::to_string(waited) + " frames until " + adapter.name + " was ready!");
    }
    if (!status.adapters.empty()) Debug("=======================================");
    co_await NextFrame{};
    // This opens FullScreenGuard, so it has to be set before the event and the preloads below;
    // otherwise those load calls would return without doing anything.
    isAdMobInitialized_ = true;
    Analytics("admob_ttl", "init_full", static_cast<float>(world().time().unscaledTime - startTime_));
    onAdMobReady.Raise();
    StartRoutine(WatchNetwork());
    // Rewarded formats are loaded even when ads are disabled, because the player asks for them;
    // only the banner and interstitial preloads sit behind adsDisabled_.
    if (SlotCount(AdFormat::Rewarded) > 0) LoadRewardAd(false);
    for (int i = 0; i < SlotCount(AdFormat::RewardedInterstitial); ++i) LoadRewardedInterstitialAd(false, i);
    if (!adsDisabled_) {
        // Listeners of onAdMobReady have already run and may have started a banner, so the preload
        // is skipped if the active slot is loading. An active id beyond the slot list gives null
        // and falls through to the preload.
        const AdSlot* active = activeBannerRefId_ < SlotCount(AdFormat::Banner)
                                   ? &Slots(AdFormat::Banner).slots[activeBannerRefId_]
                                   : nullptr;
        if (active == nullptr || !active->isLoading) PreloadBannerAd();
        LoadInterstitialAd(false, true);
    }
}

// --- Requests ---------------------------------------------------------------------------------------

adsdk::AdRequest AdManager::GenerateAdRequest() const {
    adsdk::AdRequest request;
    // "npa" asks for non-personalised ads, so it is the inverse of the granted flag: no grant
    // sends "1". The mediation consent is set again with each request, which keeps partner
    // networks in step with the latest choice.
    request.extras["npa"] = isGrantedPersonalisation_ ? "0" : "1";
    sdk_->SetMediationConsent("data-use-consent", isGrantedPersonalisation_);
    sdk_->SetMediationConsent("gdpr.consent", isGrantedPersonalisation_);
    return request;
}

// A false result is silent and means the call should be ignored, not that it failed. Disabled ads
// block interstitials only, so rewarded formats keep working.
bool AdManager::FullScreenGuard(AdFormat format) const {
    if (!settings_.enableAdMob || !isAdMobInitialized_ || SlotCount(format) == 0) return false;
    return !(format == AdFormat::Interstitial && adsDisabled_);
}

// Common entry for all full-screen loads; callers check FullScreenGuard first. A busy slot is
// never loaded twice: a plain preload stops with a debug line, while a request to display becomes
// a show request for the ad already there or on its way.
void AdManager::LoadFullScreen(AdFormat format, bool displayImmediately, int ref) {
    if (!ValidRef(format, ref)) return;
    AdSlot& slot = Mut(format).slots[ref];
    if (slot.Busy()) {
        if (displayImmediately) {
            ShowWanted(format, ref);
        } else {
            Debug(std::string(Texts(format).debugName) + " ad already pending/ready!");
        }
        return;
    }
    Debug(std::string(Texts(format).debugName) + " ad loading!");
    // Marked before posting, so the slot already reads as loading in the gap until SendLoadRequest
    // runs. The display wish is overwritten too, so a plain preload of an idle slot clears an old
    // one.
    slot.isLoading = true;
    slot.wantedVisible = displayImmediately;
    Post([format, ref](AdManager& self) { self.SendLoadRequest(format, ref); });
}

void AdManager::SendLoadRequest(AdFormat format, int ref) {
    if (!ValidRef(format, ref)) return;
    AdSlot& slot = Mut(format).slots[ref];
    // The loading mark was set before this task was posted and no SDK answer will follow, so it
    // must be cleared here or the slot would stay loading for good.
    if (slot.floors.empty()) {
        log::Error("Ads: {} slot {} has no ad-unit ids; nothing is loaded", adsdk::AdFormatName(format), ref);
        slot.isLoading = false;
        return;
    }
    // A rewarded slot still holds its used ad after closing. It is released here, before its id is
    // overwritten below.
    if (slot.ad != 0) sdk_->Destroy(slot.ad);
    // The ad unit is picked when the request is sent, not when the load was asked for. The floor
    // cursor belongs to the format, so a retry on one slot also affects which unit the format's
    // other slots request.
    const std::string& unit = slot.floors[FloorIndexFor(Slots(format).wantedFloorId, slot.floors.size())];
    adsdk::FullScreenListener listener;
    // Each answer is handed to the main thread; nothing here runs on the SDK's thread but the post.
    const Poster post = MakePoster();
    listener.onLoaded = [post, format, ref](adsdk::AdId ad) {
        post([=](AdManager& self) { self.AdLoaded(format, ref, ad); });
    };
    listener.onFailedToLoad = [post, format, ref](const adsdk::AdError& error) {
        post([=](AdManager& self) { self.AdFailedToLoad(format, ref, error); });
    };
    listener.onOpened = [post, format, ref] { post([=](AdManager& self) { self.AdOpened(format, ref); }); };
    listener.onClosed = [post, format, ref] { post([=](AdManager& self) { self.AdClosed(format, ref); }); };
    listener.onFailedToShow = [post, format, ref](const adsdk::AdError&) {
        post([=](AdManager& self) { self.AdFailedToShow(format, ref); });
    };
    // Keep the answers posted: AdLoaded compares its id with slot.ad, which is only assigned when
    // this call returns. An answer handled inside the call would find the old id and be thrown
    // away.
    slot.ad = sdk_->LoadFullScreen(format, unit, GenerateAdRequest(), std::move(listener));
}

// The caller must have checked ref. This does not mark the slot visible; that happens in AdOpened,
// once the SDK reports that the ad is up.
void AdManager::ShowFullScreenNow(AdFormat format, int ref) {
    AdSlot& slot = Mut(format).slots[ref];
    if (slot.ad == 0) return;
    const adsdk::AdId ad = slot.ad;
    adsdk::AdsSdk::RewardCallback onReward;
    if (IsRewarded(format)) {
        onReward = [post = MakePoster(), format, ref](const adsdk::Reward& reward) {
            post([=](AdManager& self) {
                self.Debug(std::string(Texts(format).debugName) + " ad rewarded");
                onAdRewarded.Raise(format, ref, reward);
            });
        };
    }
    Post([ad, onReward](AdManager& self) { self.sdk_->ShowFullScreen(ad, onReward); });
}

// --- Interstitials ----------------------------------------------------------------------------------

void AdManager::LoadInterstitialAd(bool displayImmediately, bool useWaitScreen) {
    // An immediate display concerns slot 0 alone, while a preload asks for every slot.
    if (displayImmediately) {
        LoadInterstitialAd(true, useWaitScreen, 0);
        return;
    }
    for (int i = 0; i < SlotCount(AdFormat::Interstitial); ++i) LoadInterstitialAd(false, true, i);
}

void AdManager::LoadInterstitialAd(bool displayImmediately, bool useWaitScreen, int ref,
                                   bool forcedInternalCall) {
    if (!FullScreenGuard(AdFormat::Interstitial)) return;
    Debug(std::string("LoadInterstitialAd(") + (displayImmediately ? "True" : "False") + ", " +
          (useWaitScreen ? "True" : "False") + ")");
    if (!forcedInternalCall) {
        LoadFullScreen(AdFormat::Interstitial, displayImmediately, ref);
        return;
    }
    // The forced path comes from ShowInterstitialAd on a slot that is not ready. It passes false
    // because a busy slot given true would call ShowWanted, which leads back to ShowInterstitialAd
    // and round again without end. The wish is written afterwards instead. LoadFullScreen does not
    // report a bad ref to its caller, so the range is tested again before indexing.
    LoadFullScreen(AdFormat::Interstitial, false, ref);
    if (ref >= 0 && ref < SlotCount(AdFormat::Interstitial))
        Mut(AdFormat::Interstitial).slots[ref].wantedVisible = displayImmediately;
}

void AdManager::ShowInterstitialAd(bool useWaitScreen, int ref) {
    if (!FullScreenGuard(AdFormat::Interstitial) || !ValidRef(AdFormat::Interstitial, ref)) return;
    Debug(std::string("ShowInterstitialAd(") + (useWaitScreen ? "True" : "False") + ")");
    AdSlot& slot = Mut(AdFormat::Interstitial).slots[ref];
    // Recorded before the readiness test, so that if the ad is still loading AdLoaded shows it on
    // arrival, and CancelInterstitialAd can withdraw the wish until then.
    slot.wantedVisible = true;
    if (slot.isVisible) return;
    if (!slot.isReady) {
        LoadInterstitialAd(true, useWaitScreen, ref, true);
        return;
    }
    // The wait screen is used only if the caller, the settings and a set object all agree. With
    // the object missing, the ad is still shown, just without the delay.
    if (useWaitScreen && settings_.useInterstitialWaitScreen) {
        if (interstitialWaitScreen_ != nullptr) {
            StartRoutine(ShowInterstitialAdAfterDelay(ref));
            return;
        }
        log::Error("Wait screen enabled but no gameobject was set! Interstitial will not be delayed..");
    }
    ConsentAndShowInterstitial(ref);
}

void AdManager::CancelInterstitialAd(int ref) {
    if (ref < 0 || ref >= SlotCount(AdFormat::Interstitial)) return;
    Debug("Got request to cancel interstitial..");
    // Only the wish to show is withdrawn. A running load carries on, and the ad then stays ready
    // for a later show.
    Mut(AdFormat::Interstitial).slots[ref].wantedVisible = false;
}

void AdManager::CancelInterstitialAd() {
    for (int i = 0; i < SlotCount(AdFormat::Interstitial); ++i) CancelInterstitialAd(i);
}

void AdManager::DestroyInterstitialAd(int ref) {
    if (!isAdMobInitialized_ || ref < 0 || ref >= SlotCount(AdFormat::Interstitial)) return;
    AdSlot& slot = Mut(AdFormat::Interstitial).slots[ref];
    slot.isReady = slot.isLoading = slot.isVisible = slot.wantedVisible = false;
    Debug("DestroyInterstitialAd()");
    // The id leaves the slot at once although the SDK call is posted, so a late AdLoaded for this
    // ad no longer matches and is ignored.
    const adsdk::AdId ad = std::exchange(slot.ad, 0);
    if (ad != 0) Post([ad](AdManager& self) { self.sdk_->Destroy(ad); });
}

// --- Rewarded formats -------------------------------------------------------------------------------

void AdManager::LoadRewardAd(bool displayImmediately) {
    if (displayImmediately) {
        LoadRewardAd(true, 0);
        return;
    }
    for (int i = 0; i < SlotCount(AdFormat::Rewarded); ++i) LoadRewardAd(false, i);
}

void AdManager::LoadRewardAd(bool displayImmediately, int ref, bool forcedInternalCall) {
    if (!FullScreenGuard(AdFormat::Rewarded)) return;
    Debug(std::string("LoadRewardAd(") + (displayImmediately ? "True" : "False") + ")");
    if (!forcedInternalCall) {
        LoadFullScreen(AdFormat::Rewarded, displayImmediately, ref);
        return;
    }
    if (ref < 0 || ref >= SlotCount(AdFormat::Rewarded)) return;
    const AdSlot& slot = Slots(AdFormat::Rewarded).slots[ref];
    // Stops before the slot is marked as loading when the floor now due has no ad-unit id. The
    // empty-list test must come first, as the index below needs at least one entry.
    if (slot.floors.empty() ||
        slot.floors[FloorIndexFor(Slots(AdFormat::Rewarded).wantedFloorId, slot.floors.size())].empty())
        return;
    LoadFullScreen(AdFormat::Rewarded, false, ref);
    Mut(AdFormat::Rewarded).slots[ref].wantedVisible = displayImmediately;
}

void AdManager::ShowRewardAd(int ref) {
    if (!FullScreenGuard(AdFormat::Rewarded) || !ValidRef(AdFormat::Rewarded, ref)) return;
    Debug("ShowRewardAd()");
    AdSlot& slot = Mut(AdFormat::Rewarded).slots[ref];
    slot.wantedVisible = true;
    if (slot.isVisible) return;
    if (!slot.isReady) {
        LoadRewardAd(true, ref, true);
        return;
    }
    ShowFullScreenNow(AdFormat::Rewarded, ref);
}

void AdManager::DestroyRewardAd(int ref) {
    if (!isAdMobInitialized_ || ref < 0 || ref >= SlotCount(AdFormat::Rewarded)) return;
    AdSlot& slot = Mut(AdFormat::Rewarded).slots[ref];
    slot.isReady = slot.isLoading = slot.isVisible = slot.wantedVisible = false;
    Debug("DestroyRewardAd()");
    // The SDK is called directly here rather than through a posted task; clearing the id in the
    // same step makes later load answers for this ad stale.
    if (slot.ad != 0) sdk_->Destroy(std::exchange(slot.ad, 0));
}

void AdManager::LoadRewardedInterstitialAd(bool displayImmediately, int ref, bool forcedInternalCall) {
    if (!FullScreenGuard(AdFormat::RewardedInterstitial)) return;
    Debug(std::string("LoadRewardedInterstitialAd(") + (displayImmediately ? "True" : "False") + ")");
    if (!forcedInternalCall) {
        LoadFullScreen(AdFormat::RewardedInterstitial, displayImmediately, ref);
        return;
    }
    if (ref < 0 || ref >= SlotCount(AdFormat::RewardedInterstitial)) return;
    // As with interstitials, the load is made without display and the wish is stored after it, so
    // a slot that is already loading does not call back into the show method.
    LoadFullScreen(AdFormat::RewardedInterstitial, false, ref);
    Mut(AdFormat::RewardedInterstitial).slots[ref].wantedVisible = displayImmediately;
}

void AdManager::ShowRewardedInterstitialAd(int ref) {
    if (!FullScreenGuard(AdFormat::RewardedInterstitial) || !ValidRef(AdFormat::RewardedInterstitial, ref))
        return;
    Debug("ShowRewardedInterstitialAd()");
    AdSlot& slot = Mut(AdFormat::RewardedInterstitial).slots[ref];
    slot.wantedVisible = true;
    if (slot.isVisible) return;
    if (!slot.isReady) {
        LoadRewardedInterstitialAd(true, ref, true);
        return;
    }
    ShowFullScreenNow(AdFormat::RewardedInterstitial, ref);
}

void AdManager::DestroyRewardedInterstitialAd(int ref) {
    if (!isAdMobInitialized_ || ref < 0 || ref >= SlotCount(AdFormat::RewardedInterstitial)) return;
    AdSlot& slot = Mut(AdFormat::RewardedInterstitial).slots[ref];
    slot.isReady = slot.isLoading = slot.isVisible = slot.wantedVisible = false;
    Debug("DestroyRewardedInterstitialAd()");
    const adsdk::AdId ad = std::exchange(slot.ad, 0);
    if (ad != 0) Post([ad](AdManager& self) { self.sdk_->Destroy(ad); });
}

// --- SDK answers (main thread) ----------------------------------------------------------------------

void AdManager::AdLoaded(AdFormat format, int ref, adsdk::AdId ad) {
    if (!isAdMobInitialized_ || ref >= SlotCount(format)) return;
    AdSlot& slot = Mut(format).slots[ref];
    if (slot.ad != ad) return;  // an answer for an ad object the slot has let go of
    Debug(std::string(Texts(format).debugName) + " ad loaded");
    // Sent once per format. The value is the engine's unscaled time itself, not the time since
    // InitializeAdMob.
    if (!Slots(format).hasLoadedAny) {
        Mut(format).hasLoadedAny = true;
        Analytics("admob_ttl", Texts(format).firstLoadLabel, static_cast<float>(world().time().unscaledTime));
    }
    slot.isReady = true;
    slot.isLoading = false;
    // A success ends the retry sequence: the slot's retry count returns to 0, and so does the
    // cursor shared by the format, so the next load of any of its slots starts from the first
    // floor again.
    slot.floorGroupAttemptedRetries = 0;
    Mut(format).wantedFloorId = 0;
    // Raised before wantedVisible is read, so a listener can still cancel the display or ask for
    // it.
    onAdReady.Raise(format, ref);
    if (slot.wantedVisible) ShowWanted(format, ref);
}

// Turns a stored wish into the format's own show call, which repeats the guard and readiness
// checks. Banners match no branch, so nothing happens for them here.
void AdManager::ShowWanted(AdFormat format, int ref) {
    if (format == AdFormat::Interstitial)
        ShowInterstitialAd(true, ref);
    else if (format == AdFormat::Rewarded)
        ShowRewardAd(ref);
    else if (format == AdFormat::RewardedInterstitial)
        ShowRewardedInterstitialAd(ref);
}

void AdManager::AdFailedToLoad(AdFormat format, int ref, const adsdk::AdError& error) {
    if (!isAdMobInitialized_ || ref >= SlotCount(format)) return;
    AdSlot& slot = Mut(format).slots[ref];
    if (settings_.debugLogging) {
        log::Error("AdMob Debug - Failed to load {} ad! {}", Texts(format).debugName, error.message);
        log::Error("AdMob Debug - Error: {}", error.ToString());
        if (IsRewarded(format) && error.mediationResponse)
            log::Error("AdMob Debug - Mediation Response: {}", *error.mediationResponse);
    }
    // The slot is made idle before the event is raised, so listeners see the failure in its state.
    // wantedVisible is left alone, which lets a show request survive into the retry.
    slot.isReady = false;
    slot.isLoading = false;
    slot.ad = 0;
    onAdFailedToLoad.Raise(format, ref, error);
    Analytics(Texts(format).failedEvent, "error", static_cast<float>(error.code));
    AttemptRetry(format, ref);
}

void AdManager::AdOpened(AdFormat format, int ref) {
    if (!isAdMobInitialized_ || ref >= SlotCount(format)) return;
    Debug(std::string(Texts(format).debugName) + " ad visible");
    Mut(format).slots[ref].isVisible = true;
    onAdShown.Raise(format, ref);
}

void AdManager::AdClosed(AdFormat format, int ref) {
    if (!isAdMobInitialized_ || ref >= SlotCount(format)) return;
    Debug(std::string(Texts(format).debugName) + " ad closed");
    AdSlot& slot = Mut(format).slots[ref];
    slot.isReady = slot.isVisible = false;
    if (IsRewarded(format)) slot.isLoading = false;
    onAdClosed.Raise(format, ref);
    // An interstitial is replaced at once, a rewarded format after a pause. Both replacements are
    // requested without display, which also clears the old wish, so the new ad does not pop up by
    // itself.
    if (format == AdFormat::Interstitial) {
        slot.ad = 0;  // used up; the replacement load destroys nothing
        LoadInterstitialAd(false, true, ref);
    } else {
        StartRoutine(DelayedReload(format, ref));
    }
}

void AdManager::AdFailedToShow(AdFormat format, int ref) {
    if (!isAdMobInitialized_ || ref >= SlotCount(format)) return;
    // The SDK's own failure to show an interstitial is covered by the wait screen's guard.
    if (format != AdFormat::Rewarded) return;
    log::Error("AdMob Debug - Failed to show reward ad! Ref ID: {}", ref);
    AdSlot& slot = Mut(format).slots[ref];
    // Clearing both marks lets the retry load this slot again. The ad that failed keeps its id
    // until SendLoadRequest destroys it.
    slot.isReady = slot.isLoading = false;
    onRewardAdFailedToShow.Raise(ref);
    AttemptRetry(format, ref);
}

Routine AdManager::DelayedReload(AdFormat format, int ref) {
    // Real time is used so the reload still comes when game time is paused or slowed.
    co_await WaitForSecondsRealtime{5.0f};
    if (format == AdFormat::Rewarded)
        LoadRewardAd(false, ref, true);
    else
        LoadRewardedInterstitialAd(false, ref, true);
}

// --- Network return -------------------------------------------------------------------------------

Routine AdManager::WatchNetwork() {
    // The starting state is noted so that a launch without a connection counts as offline and its
    // first return is acted on. With no reachability object the network always counts as present,
    // so no return is ever seen.
    bool wasReachable = reachability_ == nullptr || reachability_->IsReachable();
    for (;;) {
        co_await WaitForSecondsRealtime{kNetworkCheckSeconds};
        const bool reachable = reachability_ == nullptr || reachability_->IsReachable();
        // Acts only on the change from offline to online, as seen at two successive checks; an
        // outage that begins and ends between checks goes unnoticed.
        if (reachable && !wasReachable) RequestAgainAfterNetworkReturn();
        wasReachable = reachable;
    }
}

void AdManager::RequestAgainAfterNetworkReturn() {
    // Loads that failed while offline were not retried: every idle slot is asked for again. Nothing
    // comes up on screen for it but a banner the game still wants there.
    Debug("Network reachable again; requesting the adverts that failed while offline");
    for (int i = 0; i < SlotCount(AdFormat::Rewarded); ++i)
        if (!Slots(AdFormat::Rewarded).slots[i].Busy()) LoadRewardAd(false, i);
    for (int i = 0; i < SlotCount(AdFormat::RewardedInterstitial); ++i)
        if (!Slots(AdFormat::RewardedInterstitial).slots[i].Busy()) LoadRewardedInterstitialAd(false, i);
    if (adsDisabled_) return;
    for (int i = 0; i < SlotCount(AdFormat::Interstitial); ++i)
        if (!Slots(AdFormat::Interstitial).slots[i].Busy()) LoadInterstitialAd(false, true, i);
    for (int i = 0; i < SlotCount(AdFormat::Banner); ++i) {
        const AdSlot& slot = Slots(AdFormat::Banner).slots[i];
        const BannerMemory& memory = banners_[i];
        // A banner can be asked for again only if its last size and placement are known, so slots
        // that were never given both are passed over. banners_ is indexed in parallel with the
        // banner slots.
        if (!slot.Busy() && memory.size && memory.placement)
            LoadBannerAt(*memory.size, *memory.placement, slot.wantedVisible, i);
    }
}

// --- The load-retry waterfall -----------------------------------------------------------------------

void AdManager::AttemptRetry(AdFormat format, int ref) {
    const bool reachable = reachability_ == nullptr || reachability_->IsReachable();
    if (!reachable) return;  // the game asks again when the network returns
    // The limit is exclusive: with a maximum of 3, a slot whose count is 2 gets another try and
    // one at 3 gets none. A successful load sets the count back to 0.
    if (Slots(format).slots[ref].floorGroupAttemptedRetries >= settings_.maxAutomaticAdLoadRetries) return;
    StartRoutine(RetryLoad(format, ref));
}

Routine AdManager::RetryLoad(AdFormat format, int ref) {
    if (!settings_.enableAdMob || !isAdMobInitialized_) co_return;
    if ((format == AdFormat::Interstitial || format == AdFormat::Banner) && adsDisabled_) co_return;
    if (format == AdFormat::Banner && (!banners_[ref].size || !banners_[ref].placement)) co_return;
    // The delay is worked out from the retry count before it is advanced below. A result of zero
    // or less skips the wait entirely.
    const float delay = RetryDelaySeconds(settings_.timeBetweenAdLoadRetry,
                                          Slots(format).slots[ref].floorGroupAttemptedRetries);
    if (delay > 0.0f) {
        Debug("Waiting " + std::to_string(delay) + Texts(format).retryEnding);
        co_await WaitForSecondsRealtime{delay};
    }
    // Fetched only after the wait, because a reference taken earlier could dangle if Configure
    // rebuilt the slots meanwhile. The cursor moves here too, so other loads during the wait still
    // use the old floor.
    AdSlot& slot = Mut(format).slots[ref];
    AdvanceFloorCursor(Mut(format).wantedFloorId, slot.floorGroupAttemptedRetries, slot.floors.size());
    // Read after the wait, so a cancel or a new show request made during it is respected.
    const bool wanted = slot.wantedVisible;
    Post([format, ref, wanted](AdManager& self) {
        switch (format) {
            case AdFormat::Interstitial:
                // Uses the ordinary path, not the forced one: an idle slot loads with the wish
                // stored, and if another call filled the slot in the meantime, a wanted ad is
                // shown from there.
                self.LoadInterstitialAd(wanted, true, ref);
                break;
            case AdFormat::Rewarded:
                if (wanted)
                    self.LoadRewardAd(true, 0);
                else
                    self.LoadRewardAd(false);
                break;
            case AdFormat::RewardedInterstitial:
                self.LoadRewardedInterstitialAd(wanted, ref);
                break;
            case AdFormat::Banner:
                // Again from the slot's last size and placement (the retry routine checked both).
                if (const BannerMemory& memory = self.banners_[ref]; memory.size && memory.placement)
                    self.LoadBannerAt(*memory.size, *memory.placement, wanted, ref);
                break;
        }
    });
}

}  // namespace hv::ads
