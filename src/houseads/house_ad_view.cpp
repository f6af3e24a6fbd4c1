/*
 * Shows one house ad, chosen by size and offset, on a spot's picture. Manager events drive it:
 * SetupAdvert picks a picture when one is ready, a force or reset event drops it, and Update steps
 * through animation frames. The id, texture id and link are copied at that moment, so a click
 * belongs to the ad on screen even after the slot has rotated.
 */
#include "houseads/house_ad_view.h"

#include "core/screens/house_ad_spot.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "houseads/house_ad_manager.h"

namespace hv::houseads {

void HouseAdView::Awake() {
    if (!spot || !spot->picture) log::Error("UITexture component missing on IAS handler object!");
}

// Needs the manager set beforehand; without it the view stays idle until it is enabled again.
void HouseAdView::OnEnable() {
    if (!manager) return;
    const int slot = static_cast<int>(adSize);
    ready_ = Subscription<int>(manager->onIasImageDownloaded, [this, slot](int s) {
        if (s == slot) SetupAdvert();
    });
    // The flags are cleared first, or SetupAdvert would return at its first test. The old picture
    // stays up if the new one is not ready.
    forced_ = Subscription<int>(manager->onForceChangeWanted, [this, slot](int s) {
        if (s != slot) return;
        isTextureAssigned_ = false;
        isActiveTextureAnimated_ = false;
        activeAdTextureId_ = -1;
        SetupAdvert();
    });
    // Raised before the manager destroys its textures, so the picture must drop its handle here.
    reset_ = Subscription<>(manager->onIasForceReset, [this] {
        Forget();
        Show(0);
    });
    animationReady_ = Subscription<int>(manager->onAnimatedTexturesReady, [this](int imageId) {
        const auto* frames = manager->GetAdTextureFrames(imageId);
        // The event reaches every subscribed view, so the id check ignores animations of other
        // ads.
        if (imageId != activeAdTextureId_ || !frames || frames->empty()) return;
        isActiveTextureAnimated_ = true;
        activeFrameIndex_ = 0;
        timeSinceLastFrame_ = 0.0f;
        Show((*frames)[0].texture);
    });
    if (spot && spot->button) click_ = Subscription<>(spot->button->onClick, [this] { DoClick(); });
    // The picture may already be loaded, in which case no further event would announce it.
    SetupAdvert();
    // The picture shown is the one chosen before this rotation; the rotation prepares the next one.
    manager->RequestRefresh(AdSize::Square);
    manager->RequestRefresh(AdSize::Tall);
}

// Releasing the subscriptions stops callbacks into a disabled view. Clearing the flag lets the
// next enable choose a new ad.
void HouseAdView::OnDisable() {
    ready_.Reset();
    forced_.Reset();
    reset_.Reset();
    animationReady_.Reset();
    click_.Reset();
    isTextureAssigned_ = false;
}

void HouseAdView::Forget() {
    isTextureAssigned_ = false;
    isActiveTextureAnimated_ = false;
    activeAdTextureId_ = -1;
}

// Texture 0 means nothing to show and hides the picture.
void HouseAdView::Show(std::uint32_t texture) {
    if (!spot || !spot->picture) return;
    spot->picture->sprite.texture = texture;
    spot->picture->SetEnabled(texture != 0);
}

std::uint32_t HouseAdView::ShownTexture() const {
    return spot && spot->picture && spot->picture->enabled() ? spot->picture->sprite.texture : 0;
}

// Does nothing once a picture is assigned, so repeated ready events cannot swap the ad or report
// it again.
void HouseAdView::SetupAdvert() {
    if (isTextureAssigned_ || !manager || !manager->IsAdReady(adSize, adOffset)) return;
    isActiveTextureAnimated_ = false;
    const std::uint32_t texture = manager->GetAdTexture(adSize, adOffset);
    if (!texture) return;
    Show(texture);
    isTextureAssigned_ = true;
    const AdData* ad = manager->GetAdData(adSize, adOffset);
    if (!ad) return;
    activeId_ = ad->adUniqueId;
    activeAdTextureId_ = ad->adTextureId;
    activeUrl_ = ad->adUrl;
    manager->OnImpression(activeId_);
    // Comes after activeAdTextureId_ is set, because the ready handler compares against it.
    if (manager->IsAnimatedAdTexture(adSize, adOffset))
        manager->LoadAnimatedTextures(activeAdTextureId_, adSize, adOffset);
}

void HouseAdView::Update() {
    if (!isActiveTextureAnimated_ || !manager) return;
    // Fetched anew on each update, since the manager's texture list may have moved or been
    // emptied.
    const auto* frames = manager->GetAdTextureFrames(activeAdTextureId_);
    if (!frames || frames->empty()) {
        isActiveTextureAnimated_ = false;
        return;
    }
    // Real time: an advert on the pause screen plays on while the game stands.
    timeSinceLastFrame_ += time().unscaledDeltaTime;
    if (timeSinceLastFrame_ < timeUntilNextFrame_) return;
    if (activeFrameIndex_ >= frames->size()) activeFrameIndex_ = 0;
    const AnimatedFrame& frame = (*frames)[activeFrameIndex_];
    // Left-over time is dropped: with a 0.1 s frame, a 0.25 s hitch advances one frame, not two.
    timeSinceLastFrame_ = 0.0f;
    timeUntilNextFrame_ = frame.timeUntilFrameChange;
    // Wraps round: with 3 frames, index 2 is followed by 0.
    activeFrameIndex_ = (activeFrameIndex_ + 1) % frames->size();
    Show(frame.texture);
}

// The click report starts before the link is opened, because OpenURL waits for pings under way.
void HouseAdView::DoClick() {
    if (!spot || !spot->picture || activeUrl_.empty() || !isTextureAssigned_ || !manager) return;
    manager->OnClick(activeId_);
    manager->OpenURL(activeUrl_);
}

}  // namespace hv::houseads
