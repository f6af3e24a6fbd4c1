#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/game/game_context.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/world_instance.h"

namespace hv::ads {

// One pending lock.
struct ActiveClickLockStorage {
    std::string centerTextString;
    bool showSkipAfterTime = false;
    bool silentSkip = false;   // recorded with the lock; nothing depends on it
    float visibleTime = 0.0f;  // foreground seconds on screen, counted only with showSkipAfterTime
};

// While the game waits for something outside its control (the consent SDK, an ad, a reward check), a
// blocking layer covers the screen with a short message and swallows input. Locks stack: each request
// pushes one, each release pops one, and the layer goes when the last one is released. A lock may offer
// a skip control after 20 s on screen with the application in the foreground. While a lock is up the
// banner is hidden as an overlay (through the hooks below, which the ad manager's banners fill in).
class ClickLockManager : public Component, public WorldInstance<ClickLockManager> {
public:
    static constexpr float kSkipAfterSeconds = 20.0f;

    ~ClickLockManager() override;
    void Awake() override;
    void OnDestroy() override { registration_.Release(); }
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void ShowClickLock(const std::string& message, bool showSkipAfterTime = true,
                       bool closeAllPrevious = false, bool instantlyShowSkip = false, bool silentSkip = false,
                       bool opaqueBackground = true);
    void HideClickLock();
    void SkipClickLock();
    void ResetTimer();

    // What the layer shows.
    bool isVisible() const { return isVisible_; }
    int activeClickLockCount() const { return static_cast<int>(activeClickLocks_.size()); }
    const std::string& CenterText() const { return centerText_; }
    bool SkipVisible() const { return skipVisible_; }
    float BackgroundAlpha() const { return backgroundAlpha_; }
    int adMobBannerHideDepth() const { return adMobBannerHideDepth_; }

    // The banner's side: is the active banner wanted on screen, hide all banners as an overlay, show
    // the active banner again without force (closing one overlay).
    struct BannerHooks {
        std::function<bool()> activeBannerWantedVisible;
        std::function<void()> hideAllAsOverlay;
        std::function<void()> showActiveWithoutForce;
    };
    void SetBannerHooks(BannerHooks hooks) { banner_ = std::move(hooks); }

    // Raised when the layer appears or goes, for the interface that draws it.
    static inline Event<bool> onVisibilityChanged;

private:
    void SetVisible(bool visible);

    std::vector<ActiveClickLockStorage> activeClickLocks_;
    std::string centerText_;
    bool isVisible_ = false;
    bool skipVisible_ = false;
    float backgroundAlpha_ = 1.0f;
    bool appInFocus_ = true;
    bool appIsPaused_ = false;
    bool wasAdMobBannerVisible_ = false;
    int adMobBannerHideDepth_ = 0;
    BannerHooks banner_;
    core::ManagerRegistration registration_;
};

}  // namespace hv::ads
