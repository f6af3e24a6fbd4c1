#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/game/game_context.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::ui {
class UiRect;
class UiLabel;
}  // namespace hv::ui

namespace hv::hud {

class HudIconImage;

struct QueuedIngameMessageStorage {
    std::string message;
    float timeUntilFade = 5.0f;
    float timeOfFadeInOut = 1.0f;
    std::string spriteName;
};

// The centred notice banner of the driving HUD: one notice at a time with an icon, faded in and out on
// game time (so a paused clock holds it). A notice replaces the one on screen unless a radio message
// is up, in which case it waits in a queue (one entry per distinct text) until the banner is free.
class IngameMessageManager : public Component,
                             public core::IngameMessageManagerSeam,
                             public WorldInstance<IngameMessageManager> {
public:
    using WorldInstance<IngameMessageManager>::Instance;
    using WorldInstance<IngameMessageManager>::HasInstance;

    // Scene set-up.
    ui::UiRect* messageContainer = nullptr;  // its alpha is the fade
    ui::UiLabel* messageLabel = nullptr;
    HudIconImage* messageSprite = nullptr;

    // State. All seconds.
    float activeMessageDisplayTime = 0.0f;
    float activeMessageFadeTime = 0.0f;  // when fading out starts
    float fadeInOutTime = 0.0f;          // after the fade start, when the notice counts as gone
    bool isMessageVisible = false;
    std::vector<QueuedIngameMessageStorage> messageQueue;

    ~IngameMessageManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowMessage(std::string_view message, float timeUntilFade, float timeOfFadeInOut, bool forceShow,
                     std::string_view spriteName);
    void ShowMessage(std::string_view message, float timeUntilFade, std::string_view spriteName) {
        ShowMessage(message, timeUntilFade, 1.0f, false, spriteName);
    }
    void ShowIngameMessage(std::string_view text, float visibleSeconds, float fadeSeconds, bool forced,
                           std::string_view icon) override {
        ShowMessage(text, visibleSeconds, fadeSeconds, forced, icon);
    }

    // Advances the fade by one frame of `deltaSeconds` game time.
    void Step(float deltaSeconds);
    float BannerAlpha() const;

private:
    core::ManagerRegistration registration_;
    void Display(std::string_view message, float timeUntilFade, float timeOfFadeInOut,
                 std::string_view spriteName);
    void MessageGone();
    void SetBannerAlpha(float alpha);
    float ownAlpha_ = 0.0f;  // used without a banner widget
};

}  // namespace hv::hud
