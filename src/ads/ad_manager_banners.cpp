/*
 * Turns a banner request into an SDK view held in a slot, then keeps what is on screen in step
 * with what the game last wanted. Requests funnel through LoadBannerAt, which moves the existing
 * view, rebuilds it or queues SendBannerLoadRequest; the SDK's answer returns through the
 * dispatcher to BannerLoaded or BannerFailedToLoad. Each slot separates the wish (wantedVisible)
 * from the fact (isVisible), so a show request made during loading is honoured when the ad
 * arrives. The overlay depth and the remembered wish are shared by all slots and refer to the
 * active one. SetUpBannerSlots has to run before any request, since banners_ is indexed by the
 * same ref as the slots.
 */
#include <atomic>

#include "ads/ad_manager.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace hv::ads {
namespace {

using adsdk::AdFormat;
using adsdk::AdSize;
using adsdk::BannerPlacement;
using adsdk::BannerPosition;

// NONE also lands in the default branch and would give a smart banner, so PreloadBannerAd skips
// that type before calling here.
AdSize SizeFor(BannerSizeType type) {
    switch (type) {
        case BannerSizeType::MEDIUMRECTANGLE:
            return AdSize::MediumRectangle();
        case BannerSizeType::LEADERBOARD:
            return AdSize::Leaderboard();
        case BannerSizeType::BANNER:
            return AdSize::Banner();
        default:
            return AdSize::Smart();
    }
}

std::string PlacementName(const BannerPlacement& p) {
    return p.useXY ? std::to_string(p.x) + ", " + std::to_string(p.y) : adsdk::BannerPositionName(p.position);
}

}  // namespace

// Rebuilds the memory at one entry per slot, dropping remembered sizes and placements. Only slot 0
// takes its preload from the settings; the others stay at NONE until a request made before
// start-up changes that.
void AdManager::SetUpBannerSlots() {
    banners_.assign(Slots(AdFormat::Banner).slots.size(), BannerMemory{});
    if (banners_.empty()) return;
    banners_[0].preloadType = settings_.mainPreloadBannerType;
    banners_[0].preloadDisplay = settings_.mainDisplayPreloadBannerImmediately;
    banners_[0].preloadPosition = settings_.mainPreloadBannerPosition;
}

void AdManager::LoadBannerAd(AdSize size, BannerPosition position, bool displayImmediately, int ref) {
    LoadBannerAt(size, BannerPlacement{position, false, 0, 0}, displayImmediately, ref);
}

// The useXY flag is what makes x and y count: PlacementName and the branch before start-up both go
// by it, and TopLeft is just a fixed filler.
void AdManager::LoadBannerAd(AdSize size, int x, int y, bool displayImmediately, int ref) {
    LoadBannerAt(size, BannerPlacement{BannerPosition::TopLeft, true, x, y}, displayImmediately, ref);
}

void AdManager::LoadBannerAt(AdSize size, BannerPlacement placement, bool displayImmediately, int ref) {
    if (!settings_.enableAdMob || adsDisabled_ || !ValidRef(AdFormat::Banner, ref)) return;
    Debug("LoadBannerAd(" + size.ToString() + ", " + PlacementName(placement) + ", " +
          (displayImmediately ? "True" : "False") + ", " + std::to_string(ref) + ")");
    if (displayImmediately && ref != activeBannerRefId_) SetActiveBannerRefId(ref);
    AdSlot& slot = Mut(AdFormat::Banner).slots[ref];
    BannerMemory& memory = banners_[ref];
    slot.wantedVisible = displayImmediately;
    // A request to display at once cancels every open overlay, so later ShowBannerAd calls have no
    // depth left to count down.
    if (displayImmediately) bannerOverlayDepth_ = 0;
    if (!isAdMobInitialized_) {
        // Before start-up a request only shapes what is preloaded.
        if (size.kind == AdSize::Kind::Smart && !placement.useXY)
            memory.preloadPosition = placement.position, memory.preloadType = BannerSizeType::SMARTBANNER;
        else
            memory.preloadType = BannerSizeType::NONE;
        // The wish stays in slot.wantedVisible, where PreloadBannerAd picks it up.
        return;
    }
    if (slot.Busy()) {
        // With an unchanged size the existing view is kept and at most moved. A different size
        // needs a new view, which ReloadBannerAd makes.
        if (memory.size && *memory.size == size) {
            if (!(memory.placement && *memory.placement == placement)) {
                memory.placement = placement;
                Debug("Repositioning AdMob Banner to " + PlacementName(placement));
                sdk_->SetBannerPlacement(slot.ad, placement);
            }
            if (displayImmediately && !slot.isVisible) ShowBannerAd(ref, true);
            return;
        }
        Debug(memory.size ? "Loaded banner size: " + memory.size->ToString() +
                                " does not match wanted: " + size.ToString()
                          : std::string("Banner in memory size not set.."));
        StartRoutine(ReloadBannerAd(size, placement, displayImmediately, ref));
        return;
    }
    // Set before the task is queued, so a ShowBannerAd call arriving before the drain sees a load
    // under way and waits instead of requesting again.
    slot.isLoading = true;
    Post([size, placement, ref](AdManager& self) { self.SendBannerLoadRequest(size, placement, ref); });
}

void AdManager::SendBannerLoadRequest(AdSize size, BannerPlacement placement, int ref) {
    if (!ValidRef(AdFormat::Banner, ref)) return;
    AdSlot& slot = Mut(AdFormat::Banner).slots[ref];
    if (slot.floors.empty()) {
        log::Error("Ads: banner slot {} has no ad-unit ids; nothing is loaded", ref);
        slot.isLoading = false;
        return;
    }
    // The adaptive size goes only to the SDK. The memory below keeps the size as requested,
    // otherwise the next identical request would look like a size change and force a reload.
    const AdSize viewSize = settings_.useCustomSmartBannerSize && size.kind == AdSize::Kind::Smart
                                ? AdSize::AdaptiveFullWidth()
                                : size;
    // A slot owns one view at a time, so the previous one is released before slot.ad is
    // overwritten.
    if (slot.ad != 0) sdk_->Destroy(slot.ad);
    const std::string& unit =
        slot.floors[FloorIndexFor(Slots(AdFormat::Banner).wantedFloorId, slot.floors.size())];
    adsdk::BannerListener listener;
    const Poster post = MakePoster();
    // The view's id is known only once it is made; the listener reads it from a shared cell.
    auto view = std::make_shared<std::atomic<adsdk::AdId>>(0);
    listener.onLoaded = [post, ref, view] {
        post([ref, id = view->load()](AdManager& self) { self.BannerLoaded(ref, id); });
    };
    listener.onFailedToLoad = [post, ref, view](const adsdk::AdError& error) {
        post([ref, id = view->load(), error](AdManager& self) { self.BannerFailedToLoad(ref, id, error); });
    };
    slot.ad = sdk_->CreateBanner(unit, viewSize, placement, std::move(listener));
    // Stored before LoadBanner is called, so the answer to that request carries the real id. An
    // answer carrying 0 would fail the view check in BannerLoaded and be dropped.
    view->store(slot.ad);
    sdk_->LoadBanner(slot.ad, GenerateAdRequest());
    // The new view stays hidden until BannerLoaded has looked at the current wish.
    sdk_->HideBanner(slot.ad);
    slot.isLoading = true;
    slot.isVisible = slot.isReady = false;
    banners_[ref].size = size;
    banners_[ref].placement = placement;
}

void AdManager::BannerLoaded(int ref, adsdk::AdId view) {
    if (!isAdMobInitialized_ || ref >= SlotCount(AdFormat::Banner)) return;
    AdSlot& slot = Mut(AdFormat::Banner).slots[ref];
    // An answer for a replaced view is ignored. If view 7 was destroyed and the slot now holds
    // view 8, a late answer for 7 must not mark 8 as ready.
    if (slot.ad != view) return;
    Debug("Banner ad loaded");
    if (!Slots(AdFormat::Banner).hasLoadedAny) {
        Mut(AdFormat::Banner).hasLoadedAny = true;
        Analytics("admob_ttl", "first_ban_load", static_cast<float>(world().time().unscaledTime));
    }
    slot.isReady = true;
    slot.isLoading = false;
    slot.floorGroupAttemptedRetries = 0;
    // The floor is shared by all banner slots, so a success in one sends the next request of any
    // slot back to the first floor.
    Mut(AdFormat::Banner).wantedFloorId = 0;
    // Raised before the wish is read, so a handler that shows or hides the banner decides which
    // branch follows.
    onAdReady.Raise(AdFormat::Banner, ref);
    if (slot.wantedVisible)
        ShowBannerAd(ref, false);
    else
        HideBannerAd(ref, false);
}

void AdManager::BannerFailedToLoad(int ref, adsdk::AdId view, const adsdk::AdError& error) {
    if (!isAdMobInitialized_ || ref >= SlotCount(AdFormat::Banner)) return;
    AdSlot& slot = Mut(AdFormat::Banner).slots[ref];
    if (slot.ad != view) return;
    if (settings_.debugLogging) {
        log::Error("AdMob Debug - Failed to load banner ad! {}", error.message);
        if (error.mediationResponse)
            log::Error("AdMob Debug - Mediation Response: {}", *error.mediationResponse);
    }
    // Cleared before the event and the retry, so both find the slot no longer loading.
    slot.isReady = slot.isLoading = false;
    onAdFailedToLoad.Raise(AdFormat::Banner, ref, error);
    Analytics("banner_ad_load_failed", "error", static_cast<float>(error.code));
    AttemptRetry(AdFormat::Banner, ref);
}

// Makes the slot active and, unless forced, closes one overlay. With a visible banner and two
// HideBannerAd(true) calls the depth is 2: the first unforced call lowers it to 1 and returns, the
// second reaches 0, restores the remembered wish and shows the banner.
void AdManager::ShowBannerAd(int ref, bool forceShow) {
    if (!settings_.enableAdMob || adsDisabled_ || ref < 0 || ref >= SlotCount(AdFormat::Banner)) return;
    Debug(std::string("ShowBannerAd(") + (forceShow ? "True" : "False") + ")");
    SetActiveBannerRefId(ref);
    AdSlot& slot = Mut(AdFormat::Banner).slots[activeBannerRefId_];
    if (bannerOverlayDepth_ <= 0 || forceShow) {
        slot.wantedVisible = true;
        bannerOverlayDepth_ = 0;
    } else {
        Debug("bannerOverlayDepth was " + std::to_string(bannerOverlayDepth_));
        if (--bannerOverlayDepth_ > 0) return;
        // The wish from before the first overlay is restored, so a banner that was already hidden
        // then stays hidden.
        slot.wantedVisible = bannerPrevState_;
        Debug(std::string("Banner wanted set to prev state: ") + (bannerPrevState_ ? "True" : "False"));
    }
    if (!slot.wantedVisible || slot.isVisible) return;
    if (!slot.isReady) {
        // Loads from memory, so a slot that was never requested after start-up has no size or
        // placement and nothing is loaded.
        if (!slot.isLoading)
            LoadBannerAd(true, true, activeBannerRefId_);
        else
            Debug("Banner already loading, now we wait..");
        return;
    }
    if (!isAdMobInitialized_) return;
    sdk_->ShowBanner(slot.ad);
    slot.isVisible = true;
    Debug("Banner ad visible " + std::to_string(activeBannerRefId_));
    onAdShown.Raise(AdFormat::Banner, activeBannerRefId_);
    // A handler of onAdShown may have hidden the banner or changed the active slot, so both are
    // read afresh here rather than through the earlier reference.
    if (!Slots(AdFormat::Banner).slots[activeBannerRefId_].wantedVisible)
        HideBannerAd(activeBannerRefId_, false);
}

void AdManager::LoadBannerAd(bool displayImmediately, bool forcedInternalCall, int ref) {
    if (!settings_.enableAdMob || adsDisabled_ || ref < 0 || ref >= SlotCount(AdFormat::Banner)) return;
    const BannerMemory& memory = banners_[ref];
    if (!memory.size || !memory.placement) return;
    if (!forcedInternalCall) {
        LoadBannerAt(*memory.size, *memory.placement, displayImmediately, ref);
        return;
    }
    // Passing false keeps LoadBannerAt from calling back into ShowBannerAd, from which this path
    // is reached. It also clears the wish, so the wish has to be set after the call.
    LoadBannerAt(*memory.size, *memory.placement, false, ref);
    Mut(AdFormat::Banner).slots[ref].wantedVisible = displayImmediately;
}

void AdManager::HideBannerAd(bool isOverlay) {
    Debug(std::string("HideBannerAd(") + (isOverlay ? "True" : "False") + ")");
    if (isOverlay) {
        // Only the first overlay records the wish, and it does so before the loop below clears it.
        // A second overlay would otherwise record false and the banner would never return.
        if (bannerOverlayDepth_ == 0) bannerPrevState_ = bannerWantedVisible(activeBannerRefId_);
        ++bannerOverlayDepth_;
        Debug("bannerOverlayDepth is now " + std::to_string(bannerOverlayDepth_));
    }
    for (AdSlot& slot : Mut(AdFormat::Banner).slots) {
        if (!slot.wantedVisible && !slot.isVisible) continue;
        slot.wantedVisible = slot.isVisible = false;
        if (slot.ad != 0 && isAdMobInitialized_) sdk_->HideBanner(slot.ad);
    }
}

void AdManager::HideBannerAd(int ref, bool isOverlay) {
    if (ref < 0 || ref >= SlotCount(AdFormat::Banner)) return;
    Debug("HideBannerAd(" + std::to_string(ref) + ", " + (isOverlay ? "True" : "False") + ")");
    // Hiding an inactive slot does not count as an overlay, because the depth and the remembered
    // wish belong to the active slot.
    if (isOverlay && ref == activeBannerRefId_) {
        if (bannerOverlayDepth_ == 0) bannerPrevState_ = bannerWantedVisible(ref);
        ++bannerOverlayDepth_;
    }
    AdSlot& slot = Mut(AdFormat::Banner).slots[ref];
    slot.wantedVisible = slot.isVisible = false;
    if (slot.ad != 0 && isAdMobInitialized_) sdk_->HideBanner(slot.ad);
}

// Hides every other slot that is visible or wanted, without touching the overlay depth. It does
// not show the new active slot; that is left to the caller.
void AdManager::SetActiveBannerRefId(int ref) {
    if (ref < 0 || ref >= SlotCount(AdFormat::Banner)) return;
    for (int i = 0; i < SlotCount(AdFormat::Banner); ++i) {
        const AdSlot& other = Slots(AdFormat::Banner).slots[i];
        if (i != ref && (other.isVisible || other.wantedVisible)) HideBannerAd(i, false);
    }
    activeBannerRefId_ = ref;
}

// Makes the slot active first, even when it is about to be emptied. Without forceDestroy an
// existing view is only hidden and stays loaded, so a later ShowBannerAd can show it without a new
// request.
void AdManager::DestroyBannerAd(int ref, bool forceDestroy) {
    if (ref < 0 || ref >= SlotCount(AdFormat::Banner)) return;
    SetActiveBannerRefId(ref);
    Debug(std::string("DestroyBannerAd(") + (forceDestroy ? "True" : "False") + ")");
    AdSlot& slot = Mut(AdFormat::Banner).slots[ref];
    if (forceDestroy || slot.ad == 0)
        slot.isReady = slot.isLoading = slot.isVisible = slot.wantedVisible = false;
    if (slot.ad == 0) return;
    if (!forceDestroy) {
        HideBannerAd(false);
        return;
    }
    if (isAdMobInitialized_) {
        // The slot gives up the id at once while the SDK view is destroyed in a later drain.
        // Answers still under way for the old view then no longer match slot.ad.
        const adsdk::AdId view = std::exchange(slot.ad, 0);
        Post([view](AdManager& self) { self.sdk_->Destroy(view); });
    }
}

// The arguments are taken by value because the coroutine uses them after its caller has returned.
// The forced destroy clears the wish, and displayImmediately sets it again at the end.
// LoadBannerAt repeats its checks after the ten frames, so ads disabled in the meantime stop the
// reload.
Routine AdManager::ReloadBannerAd(AdSize size, BannerPlacement placement, bool displayImmediately, int ref) {
    Debug("Reloading banner ad..");
    // The slot being reloaded is the one destroyed, active or not, so it never stays busy.
    DestroyBannerAd(ref, true);
    for (int i = 0; i < 10; ++i) co_await NextFrame{};
    LoadBannerAt(size, placement, displayImmediately, ref);
}

// Takes effect only once isAdMobInitialized_ is set; before that LoadBannerAt would merely rewrite
// the preload memory. A slot is displayed if its settings ask for it or if a request before
// start-up left it wanted.
void AdManager::PreloadBannerAd() {
    for (int i = 0; i < SlotCount(AdFormat::Banner); ++i) {
        const BannerMemory& memory = banners_[i];
        if (memory.preloadType == BannerSizeType::NONE) continue;
        LoadBannerAt(SizeFor(memory.preloadType), BannerPlacement{memory.preloadPosition, false, 0, 0},
                     memory.preloadDisplay || Slots(AdFormat::Banner).slots[i].wantedVisible, i);
    }
}

}  // namespace hv::ads
