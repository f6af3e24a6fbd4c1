#include "houseads/house_ad_view.h"

#include "core/screens/house_ad_spot.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "houseads/house_ad_manager.h"

namespace hv::houseads {

void HouseAdView::Awake() {
    if (!Spot || !Spot->Picture) log::Error("UITexture component missing on IAS handler object!");
}

void HouseAdView::OnEnable() {
    if (!Manager) return;
    const int slot = static_cast<int>(adSize);
    ready_ = Subscription<int>(Manager->OnIASImageDownloaded, [this, slot](int s) {
        if (s == slot) SetupAdvert();
    });
    forced_ = Subscription<int>(Manager->OnForceChangeWanted, [this, slot](int s) {
        if (s != slot) return;
        isTextureAssigned_ = false;
        isActiveTextureAnimated_ = false;
        activeAdTextureId_ = -1;
        SetupAdvert();
    });
    reset_ = Subscription<>(Manager->OnIASForceReset, [this] {
        Forget();
        Show(0);
    });
    animationReady_ = Subscription<int>(Manager->OnAnimatedTexturesReady, [this](int imageId) {
        const auto* frames = Manager->GetAdTextureFrames(imageId);
        if (imageId != activeAdTextureId_ || !frames || frames->empty()) return;
        isActiveTextureAnimated_ = true;
        activeFrameIndex_ = 0;
        timeSinceLastFrame_ = 0.0f;
        Show((*frames)[0].texture);
    });
    if (Spot && Spot->Button) click_ = Subscription<>(Spot->Button->onClick, [this] { DoClick(); });
    SetupAdvert();
    // The picture shown is the one chosen before this rotation; the rotation prepares the next one.
    Manager->RequestRefresh(AdSize::Square);
    Manager->RequestRefresh(AdSize::Tall);
}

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

void HouseAdView::Show(std::uint32_t texture) {
    if (!Spot || !Spot->Picture) return;
    Spot->Picture->sprite.texture = texture;
    Spot->Picture->SetEnabled(texture != 0);
}

std::uint32_t HouseAdView::ShownTexture() const {
    return Spot && Spot->Picture && Spot->Picture->enabled() ? Spot->Picture->sprite.texture : 0;
}

void HouseAdView::SetupAdvert() {
    if (isTextureAssigned_ || !Manager || !Manager->IsAdReady(adSize, adOffset)) return;
    isActiveTextureAnimated_ = false;
    const std::uint32_t texture = Manager->GetAdTexture(adSize, adOffset);
    if (!texture) return;
    Show(texture);
    isTextureAssigned_ = true;
    const AdData* ad = Manager->GetAdData(adSize, adOffset);
    if (!ad) return;
    activeId_ = ad->adUniqueId;
    activeAdTextureId_ = ad->adTextureId;
    activeUrl_ = ad->adUrl;
    Manager->OnImpression(activeId_);
    if (Manager->IsAnimatedAdTexture(adSize, adOffset))
        Manager->LoadAnimatedTextures(activeAdTextureId_, adSize, adOffset);
}

void HouseAdView::Update() {
    if (!isActiveTextureAnimated_ || !Manager) return;
    const auto* frames = Manager->GetAdTextureFrames(activeAdTextureId_);
    if (!frames || frames->empty()) {
        isActiveTextureAnimated_ = false;
        return;
    }
    // Real time: an advert on the pause screen plays on while the game stands.
    timeSinceLastFrame_ += time().unscaledDeltaTime;
    if (timeSinceLastFrame_ < timeUntilNextFrame_) return;
    if (activeFrameIndex_ >= frames->size()) activeFrameIndex_ = 0;
    const AnimatedFrame& frame = (*frames)[activeFrameIndex_];
    timeSinceLastFrame_ = 0.0f;
    timeUntilNextFrame_ = frame.timeUntilFrameChange;
    activeFrameIndex_ = (activeFrameIndex_ + 1) % frames->size();
    Show(frame.texture);
}

void HouseAdView::DoClick() {
    if (!Spot || !Spot->Picture || activeUrl_.empty() || !isTextureAssigned_ || !Manager) return;
    Manager->OnClick(activeId_);
    Manager->OpenURL(activeUrl_);
}

}  // namespace hv::houseads
