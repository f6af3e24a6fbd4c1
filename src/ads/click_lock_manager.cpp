/*
 * Keeps a stack of click locks over the screen, with a timed skip button and a banner that steps
 * aside while a lock is up. ShowClickLock pushes and HideClickLock pops, so calls must pair up
 * unless closeAllPrevious clears the stack. Update ages the locks, and the banner is reached only
 * through hooks, each tested before use.
 */
#include "ads/click_lock_manager.h"

#include <algorithm>

#include "engine/core/world.h"

namespace hv::ads {

ClickLockManager::~ClickLockManager() = default;

void ClickLockManager::Awake() {
    registration_.KeepFirst<ClickLockManager>(this);
}

void ClickLockManager::SetVisible(bool visible) {
    if (isVisible_ == visible) return;
    // Stored before the event is raised, so a listener that reads the state sees the new value.
    isVisible_ = visible;
    onVisibilityChanged.Raise(visible);
}

void ClickLockManager::ShowClickLock(const std::string& message, bool showSkipAfterTime,
                                     bool closeAllPrevious, bool instantlyShowSkip, bool silentSkip,
                                     bool opaqueBackground) {
    if (closeAllPrevious) {
        adMobBannerHideDepth_ = 0;
        activeClickLocks_.clear();
    }
    activeClickLocks_.push_back({message, showSkipAfterTime, silentSkip, 0.0f});
    centerText_ = message;
    backgroundAlpha_ = opaqueBackground ? 1.0f : 0.8f;
    skipVisible_ = instantlyShowSkip;
    SetVisible(true);
    if (banner_.activeBannerWantedVisible && banner_.activeBannerWantedVisible()) {
        wasAdMobBannerVisible_ = true;
        ++adMobBannerHideDepth_;
        if (banner_.hideAllAsOverlay) banner_.hideAllAsOverlay();
    } else {
        wasAdMobBannerVisible_ = false;
    }
}

void ClickLockManager::HideClickLock() {
    if (!activeClickLocks_.empty()) activeClickLocks_.pop_back();
    if (activeClickLocks_.empty()) {
        skipVisible_ = false;
        SetVisible(false);
    } else {
        const ActiveClickLockStorage& top = activeClickLocks_.back();
        skipVisible_ = top.showSkipAfterTime && top.visibleTime >= kSkipAfterSeconds;
    }
    const int before = adMobBannerHideDepth_;
    adMobBannerHideDepth_ = std::max(0, adMobBannerHideDepth_ - 1);
    // Only the last hide brings the banner back. After two locks that each found it wanted, the
    // depth is 2: the first hide sees 2 and leaves it hidden, the second sees 1 and shows it.
    if (before <= 1 && wasAdMobBannerVisible_ && banner_.showActiveWithoutForce)
        banner_.showActiveWithoutForce();
}

void ClickLockManager::SkipClickLock() {
    // With no lock up, a skip must not reach the banner handling in HideClickLock.
    if (!activeClickLocks_.empty()) HideClickLock();
}

void ClickLockManager::ResetTimer() {
    for (auto& lock : activeClickLocks_) lock.visibleTime = 0.0f;
    skipVisible_ = false;
}

void ClickLockManager::Update() {
    if (!isVisible_ || !appInFocus_ || appIsPaused_) return;
    const float dt = world().time().unscaledDeltaTime;
    // Covered locks age too, so one that is uncovered late may offer its skip at once.
    for (auto& lock : activeClickLocks_) {
        if (!lock.showSkipAfterTime) continue;
        lock.visibleTime += dt;
        if (lock.visibleTime >= kSkipAfterSeconds) skipVisible_ = true;
    }
}

void ClickLockManager::OnApplicationFocus(bool hasFocus) {
    appInFocus_ = hasFocus;
    // Both losing and regaining focus restart the wait, so the skip needs an unbroken stretch in
    // view.
    ResetTimer();
}

void ClickLockManager::OnApplicationPause(bool paused) {
    appIsPaused_ = paused;
    ResetTimer();
}

}  // namespace hv::ads
