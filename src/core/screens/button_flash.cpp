/*
 * Makes an in-game button pulse between its resting colour and an accent colour.
 * WireIngameButtonFlashes finds the buttons by action and hands their flashes to the GameManager
 * config; PlayForward and ResetAndDisable then start and stop them. Each entry point that uses the
 * tween calls Ensure first, which builds it once.
 */
#include "core/screens/button_flash.h"

#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_tween.h"

namespace hv::core {

void ButtonFlash::Awake() {
    Ensure();
}

void ButtonFlash::Ensure() {
    // The screens are built hidden, so a flash may be asked for before this component has woken.
    if (tween_ != nullptr) return;
    face_ = gameObject().GetComponent<ui::UiGraphic>();
    // Read once, before the tween has run, so it holds the true resting colour and not one from
    // the middle of a flash.
    if (face_ != nullptr) restColour_ = face_->color;
    tween_ = &gameObject().AddComponent<ui::UiTween>();
    tween_->property = ui::TweenProperty::Color;
    tween_->from = restColour_;
    tween_->to = accent;
    tween_->duration = 0.45f;
    tween_->loop = ui::TweenLoop::PingPong;
    tween_->easing = ui::Easing::SineInOut;
    tween_->playOnStart = false;
    tween_->SetEnabled(false);
}

void ButtonFlash::PlayForward() {
    Ensure();
    // Copied again on each start, so an accent changed after Ensure ran still takes effect.
    tween_->to = accent;
    tween_->SetEnabled(true);
    tween_->Play(true);
}

void ButtonFlash::ResetAndDisable() {
    Ensure();
    tween_->Sample(0.0f);
    tween_->Stop();
    tween_->SetEnabled(false);
    // Puts the exact resting colour back, whatever point the pulse had reached.
    if (face_ != nullptr) face_->color = restColour_;
}

bool ButtonFlash::IsFlashing() const {
    return tween_ != nullptr && tween_->enabled() && tween_->playing();
}

namespace {

ButtonFlash* FlashOn(GameObject& screen, ButtonType action) {
    std::vector<ButtonHandler*> handlers;
    screen.GetComponentsInChildren<ButtonHandler>(handlers, true);
    for (ButtonHandler* handler : handlers)
        if (handler->buttonActionType == action) {
            // Reusing the flash keeps a second wiring of the same screen from adding another one
            // to the button.
            if (ButtonFlash* existing = handler->gameObject().GetComponent<ButtonFlash>()) return existing;
            return &handler->gameObject().AddComponent<ButtonFlash>();
        }
    return nullptr;
}

}  // namespace

void WireIngameButtonFlashes(GameObject& ingameScreen) {
    GameManager* game = GameManager::Instance();
    // Without a GameManager nothing is wired, so it must exist before this call. A button missing
    // from the screen leaves a null entry in the config.
    if (game == nullptr) return;
    game->config.truckSelectFlash = FlashOn(ingameScreen, ButtonType::ShowTruckSelect);
    game->config.respawnButtonFlash = FlashOn(ingameScreen, ButtonType::RespawnTrailerItems);
    game->config.unlinkTrailerButtonFlash = FlashOn(ingameScreen, ButtonType::UnlinkTrailer);
    game->config.repairTrailerButtonFlash = FlashOn(ingameScreen, ButtonType::RepairTrailer);
}

}  // namespace hv::core
