#include "hud/messages/ingame_message_manager.h"

#include <algorithm>

#include "core/seams/sound_manager_seam.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "hud/icons/hud_icon_image.h"
#include "hud/messages/hud_state.h"

namespace hv::hud {

IngameMessageManager::~IngameMessageManager() = default;

void IngameMessageManager::Awake() {
    registration_.KeepFirst<IngameMessageManager, core::IngameMessageManagerSeam>(this);
    SetBannerAlpha(0.0f);
    if (MessageLabel != nullptr) MessageLabel->SetText("");
}

void IngameMessageManager::OnDestroy() {
    registration_.Release();
}

float IngameMessageManager::BannerAlpha() const {
    return MessageContainer != nullptr ? MessageContainer->alpha : ownAlpha_;
}

void IngameMessageManager::SetBannerAlpha(float alpha) {
    ownAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
    if (MessageContainer != nullptr) MessageContainer->alpha = ownAlpha_;
}

void IngameMessageManager::ShowMessage(std::string_view message, float timeUntilFade, float timeOfFadeInOut,
                                       bool forceShow, std::string_view spriteName) {
    if (!IsMessageVisible || forceShow || !IsRadioMessageVisible()) {
        Display(message, timeUntilFade, timeOfFadeInOut, spriteName);
        return;
    }
    const bool alreadyQueued = std::any_of(MessageQueue.begin(), MessageQueue.end(),
                                           [&](const auto& queued) { return queued.Message == message; });
    if (!alreadyQueued)
        MessageQueue.push_back(
            {std::string(message), timeUntilFade, timeOfFadeInOut, std::string(spriteName)});
}

void IngameMessageManager::Display(std::string_view message, float timeUntilFade, float timeOfFadeInOut,
                                   std::string_view spriteName) {
    if (auto* sound = core::SoundManagerSeam::Instance())
        sound->PlaySound(core::SoundList::NotificationBeep, 1.0f, 1.0f, false);
    SetBannerAlpha(0.0f);
    if (MessageLabel != nullptr) MessageLabel->SetText(std::string(message));
    if (MesseageSprite != nullptr) MesseageSprite->SetSpriteName(spriteName);
    ActiveMessageDisplayTime = 0.0f;
    ActiveMessageFadeTime = timeUntilFade;
    FadeInOutTime = timeOfFadeInOut;
    IsMessageVisible = true;
}

void IngameMessageManager::Update() {
    if (IsIngameScreenShowing()) Step(time().deltaTime);
}

void IngameMessageManager::Step(float dt) {
    ActiveMessageDisplayTime += dt;
    const float t = ActiveMessageDisplayTime;
    const float goneAt = ActiveMessageFadeTime + FadeInOutTime;
    if (t >= ActiveMessageFadeTime && BannerAlpha() > 0.0f) {
        SetBannerAlpha(BannerAlpha() - dt);
        if (t >= goneAt) MessageGone();
        return;
    }
    if (t <= ActiveMessageFadeTime && BannerAlpha() < 1.0f) SetBannerAlpha(BannerAlpha() + dt);
    if (t >= goneAt) MessageGone();
}

void IngameMessageManager::MessageGone() {
    IsMessageVisible = false;
    if (MessageQueue.empty()) return;
    QueuedIngameMessageStorage next = std::move(MessageQueue.front());
    MessageQueue.erase(MessageQueue.begin());
    ShowMessage(next.Message, next.TimeUntilFade, next.TimeOfFadeInOut, false, next.SpriteName);
}

}  // namespace hv::hud
