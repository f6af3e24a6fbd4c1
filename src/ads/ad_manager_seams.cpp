/*
 * Relays ad, click lock and consent requests from four core interfaces to three concrete managers,
 * held as plain pointers that are not owned here. Configure supplies the pointers and Awake
 * registers the object under the interfaces, so both must have happened before a caller that looks
 * up an interface can reach a manager. Each forwarding method tests its pointer first: without a
 * manager a command does nothing and a query answers false. Arguments mostly pass straight
 * through, but the banner load translates its size and position, and the rewarded interstitial
 * load fans out over the slots.
 */
#include "ads/ad_manager_seams.h"

#include "ads/ad_manager.h"
#include "ads/click_lock_manager.h"
#include "ads/personalisation_manager.h"

namespace hv::ads {

using adsdk::AdFormat;

void AdManagerSeams::Configure(AdManager* ads, ClickLockManager* lock, PersonalisationManager* consent) {
    ads_ = ads;
    lock_ = lock;
    consent_ = consent;
}

void AdManagerSeams::Awake() {
    // All four interfaces go into one registration, so the single Release in OnDestroy covers them
    // together.
    registration_.Replace<core::AdManagerSeam, core::AdManagerScreensSeam, core::ClickLockManagerSeam,
                          core::PersonalisationManagerSeam>(this);
}

void AdManagerSeams::OnDestroy() {
    registration_.Release();
}
AdManagerSeams::~AdManagerSeams() = default;

bool AdManagerSeams::isGrantedPersonalisation() const {
    return ads_ != nullptr && ads_->IsPersonalisationGranted();
}
bool AdManagerSeams::bannerWantedVisible(int slot) const {
    return ads_ != nullptr && ads_->bannerWantedVisible(slot);
}
void AdManagerSeams::ShowBannerAd(int slot, bool forced) {
    if (ads_ != nullptr) ads_->ShowBannerAd(slot, forced);
}
void AdManagerSeams::HideBannerAd(bool isOverlay) {
    if (ads_ != nullptr) ads_->HideBannerAd(isOverlay);
}
void AdManagerSeams::DestroyBanners(bool forced) {
    // The caller names no slot, so the manager's active banner slot is looked up at the time of
    // the call.
    if (ads_ != nullptr) ads_->DestroyBannerAd(ads_->activeBannerRefId(), forced);
}
void AdManagerSeams::SetAdsDisabled(bool disabled) {
    if (ads_ != nullptr) ads_->SetAdsDisabled(disabled);
}
void AdManagerSeams::LoadInterstitialAd(bool displayImmediately, bool useWaitScreen) {
    if (ads_ != nullptr) ads_->LoadInterstitialAd(displayImmediately, useWaitScreen);
}
void AdManagerSeams::CancelInterstitialAd() {
    if (ads_ != nullptr) ads_->CancelInterstitialAd();
}
bool AdManagerSeams::intIsReady(int slot) const {
    return ads_ != nullptr && ads_->SlotState(AdFormat::Interstitial, slot).isReady;
}
bool AdManagerSeams::intIsLoading(int slot) const {
    return ads_ != nullptr && ads_->SlotState(AdFormat::Interstitial, slot).isLoading;
}
bool AdManagerSeams::intWantedVisible(int slot) const {
    return ads_ != nullptr && ads_->SlotState(AdFormat::Interstitial, slot).wantedVisible;
}
void AdManagerSeams::LoadRewardedAd(bool showOnLoad) {
    if (ads_ != nullptr) ads_->LoadRewardAd(showOnLoad);
}
void AdManagerSeams::LoadRewardedInterstitialAd(bool showOnLoad) {
    if (ads_ == nullptr) return;
    // Loads every slot, but passes showOnLoad to slot 0 alone, so one request cannot ask for
    // several adverts on screen. With three slots and showOnLoad true the calls are (true, 0),
    // (false, 1) and (false, 2); with no slots nothing is loaded.
    for (int i = 0; i < ads_->SlotCount(AdFormat::RewardedInterstitial); ++i)
        ads_->LoadRewardedInterstitialAd(showOnLoad && i == 0, i);
}

void AdManagerSeams::LoadBannerAd(core::BannerSizeType size, core::BannerPosition position,
                                  bool displayImmediately, int slot) {
    if (ads_ == nullptr) return;
    // Starting from the smart size keeps sdkSize valid for a value that matches none of the cases
    // below.
    adsdk::AdSize sdkSize = adsdk::AdSize::Smart();
    switch (size) {
        case core::BannerSizeType::Banner:
            sdkSize = adsdk::AdSize::Banner();
            break;
        case core::BannerSizeType::SmartBanner:
            sdkSize = adsdk::AdSize::Smart();
            break;
        case core::BannerSizeType::LargeBanner:
            sdkSize = adsdk::AdSize::Custom(320, 100);
            break;
        case core::BannerSizeType::MediumRectangle:
            sdkSize = adsdk::AdSize::MediumRectangle();
            break;
    }
    // Anything other than Bottom ends up at the top.
    const adsdk::BannerPosition at =
        position == core::BannerPosition::Bottom ? adsdk::BannerPosition::Bottom : adsdk::BannerPosition::Top;
    ads_->LoadBannerAd(sdkSize, at, displayImmediately, slot);
}
void AdManagerSeams::ShowInterstitialAd(bool useWaitScreen, int slot) {
    if (ads_ != nullptr) ads_->ShowInterstitialAd(useWaitScreen, slot);
}
void AdManagerSeams::SetPersonalisationGranted(bool granted) {
    if (ads_ != nullptr) ads_->SetPersonalisationGranted(granted);
}

void AdManagerSeams::ShowClickLock(std::string_view message) {
    if (lock_ != nullptr) lock_->ShowClickLock(std::string(message));
}
void AdManagerSeams::HideClickLock() {
    if (lock_ != nullptr) lock_->HideClickLock();
}
// A click that arrives while no flow is waiting is dropped, so the button may be pressed at any
// time.
void AdManagerSeams::PersonalisationContinueClick() {
    // The game's own personalisation screen leads on to the consent SDK's form when a flow waits for it.
    if (consent_ != nullptr && consent_->isActiveAuthFlowPending()) consent_->OnContinueButtonClicked();
}

}  // namespace hv::ads
