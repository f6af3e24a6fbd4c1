/*
 * Runs a banner that fades one notice in, holds it and fades it out, with a queue behind it.
 * ShowMessage either calls Display, which restarts the clock and the fade, or queues the notice.
 * Update passes frame time to Step only while the in-game screen shows. Step moves the alpha and
 * at the end calls MessageGone, which feeds the next queued notice back through ShowMessage.
 */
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
    if (messageLabel != nullptr) messageLabel->SetText("");
}

void IngameMessageManager::OnDestroy() {
    registration_.Release();
}

float IngameMessageManager::BannerAlpha() const {
    return messageContainer != nullptr ? messageContainer->alpha : ownAlpha_;
}

void IngameMessageManager::SetBannerAlpha(float alpha) {
    ownAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
    if (messageContainer != nullptr) messageContainer->alpha = ownAlpha_;
}

void IngameMessageManager::ShowMessage(std::string_view message, float timeUntilFade, float timeOfFadeInOut,
                                       bool forceShow, std::string_view spriteName) {
    if (!isMessageVisible || forceShow || !IsRadioMessageVisible()) {
        Display(message, timeUntilFade, timeOfFadeInOut, spriteName);
        return;
    }
    // A repeated text is dropped, and the waiting entry keeps its own times and icon even when the
    // new ones differ.
    const bool alreadyQueued = std::any_of(messageQueue.begin(), messageQueue.end(),
                                           [&](const auto& queued) { return queued.message == message; });
    if (!alreadyQueued)
        messageQueue.push_back(
            {std::string(message), timeUntilFade, timeOfFadeInOut, std::string(spriteName)});
}

void IngameMessageManager::Display(std::string_view message, float timeUntilFade, float timeOfFadeInOut,
                                   std::string_view spriteName) {
    if (auto* sound = core::SoundManagerSeam::Instance())
        sound->PlaySound(core::SoundList::NotificationBeep, 1.0f, 1.0f, false);
    SetBannerAlpha(0.0f);
    if (messageLabel != nullptr) messageLabel->SetText(std::string(message));
    if (messageSprite != nullptr) messageSprite->SetSpriteName(spriteName);
    activeMessageDisplayTime = 0.0f;
    activeMessageFadeTime = timeUntilFade;
    fadeInOutTime = timeOfFadeInOut;
    isMessageVisible = true;
}

void IngameMessageManager::Update() {
    if (IsIngameScreenShowing()) Step(time().deltaTime);
}

// The alpha moves by one per second whatever fadeInOutTime says. With 5 s until the fade and 1 s
// of fading, the banner is full from about 1 s, dims from 5 s and is gone at 6 s.
void IngameMessageManager::Step(float dt) {
    activeMessageDisplayTime += dt;
    const float t = activeMessageDisplayTime;
    const float goneAt = activeMessageFadeTime + fadeInOutTime;
    if (t >= activeMessageFadeTime && BannerAlpha() > 0.0f) {
        SetBannerAlpha(BannerAlpha() - dt);
        if (t >= goneAt) MessageGone();
        return;
    }
    if (t <= activeMessageFadeTime && BannerAlpha() < 1.0f) SetBannerAlpha(BannerAlpha() + dt);
    // Needed when the alpha reaches zero early: with 3 s of fading the banner is dark after one,
    // and the notice ends here two seconds later.
    if (t >= goneAt) MessageGone();
}

void IngameMessageManager::MessageGone() {
    // Cleared first, so that ShowMessage displays the next notice instead of queueing it again
    // while a radio message is up.
    isMessageVisible = false;
    if (messageQueue.empty()) return;
    QueuedIngameMessageStorage next = std::move(messageQueue.front());
    messageQueue.erase(messageQueue.begin());
    ShowMessage(next.message, next.timeUntilFade, next.timeOfFadeInOut, false, next.spriteName);
}

}  // namespace hv::hud
