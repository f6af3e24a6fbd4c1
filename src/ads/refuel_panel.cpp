/*
 * Holds the refuel button back for a short wait, then sends the player back to driving. Update
 * looks for the button's label every frame and takes its presence as the sign that the screen is
 * up; shown_ marks whether the current appearance has already started its wait. RefuelWait keeps
 * the time and the text, and Update copies both to the label and the meter strip.
 * RefuelButtonClick acts only once that wait has run out.
 */
#include "ads/refuel_panel.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "core/buttons/button_handler.h"
#include "core/buttons/button_types.h"
#include "core/game/game_manager.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace hv::ads {

void RefuelWait::Show() {
    dots = 0;
    sinceDots = 0.0f;
    remaining = total;
}

// The dots move on only when more than 0.2 s has built up, and the excess is dropped: with frames
// of 0.125 s they change on every second frame, at 0.25. They cycle through 0, 1, 2, 3 and stop
// once the wait is over, while remaining goes on falling below zero.
void RefuelWait::Tick(float realSeconds) {
    remaining -= realSeconds;
    sinceDots += realSeconds;
    if (ready() || sinceDots <= kDotSeconds) return;
    sinceDots = 0.0f;
    dots = (dots + 1) % 4;
}

// dots must stay within 0 to 3, as a negative count of spaces would turn into a huge length. The
// padding keeps the text at 12 characters.
std::string RefuelWait::Label() const {
    if (ready()) return "Continue >";
    return "Refueling" + std::string(static_cast<std::size_t>(dots), '.') +
           std::string(static_cast<std::size_t>(3 - dots), ' ');
}

void RefuelPanel::Awake() {
    registration_.Replace<core::RefuelingButtonSeam>(this);
}

void RefuelPanel::OnDestroy() {
    registration_.Release();
}

// Uses the first active refuel button. If it has no label the result is null, which Update treats
// as the screen being down.
ui::UiLabel* RefuelPanel::FindLabel() const {
    for (const core::ButtonHandler* button : world().FindObjectsOfType<core::ButtonHandler>()) {
        if (button->buttonActionType != core::ButtonType::DoRefuel || !button->isActiveAndEnabled()) continue;
        return button->gameObject().GetComponentInChildren<ui::UiLabel>();
    }
    return nullptr;
}

// Returns null when the label has no parent to hold the strip, so callers check the result.
ui::UiRect* RefuelPanel::Meter(ui::UiLabel& label) {
    if (meter_ != nullptr) return meter_;
    Transform* button = label.transform().parent();
    if (button == nullptr) return nullptr;
    GameObject& strip = world().CreateObject("RefuelMeter", button);
    meter_ = &strip.AddComponent<ui::UiRect>();
    meter_->placement.anchorMin = {0.0f, 1.0f};
    meter_->placement.anchorMax = {0.0f, 1.0f};
    meter_->placement.offsetMin = {6.0f, -12.0f};
    meter_->placement.offsetMax = {-6.0f, -6.0f};
    meter_->depth = 3;
    auto& fill = strip.AddComponent<ui::UiImage>();
    fill.color = {1.0f, 0.75f, 0.16f, 1.0f};
    fill.raycastTarget = false;  // taps go through to the button
    return meter_;
}

float RefuelPanel::meterShown() const {
    return meter_ != nullptr ? meter_->placement.anchorMax.x : 0.0f;
}

void RefuelPanel::Update() {
    ui::UiLabel* label = FindLabel();
    // The wait starts afresh each time the out-of-fuel screen comes up.
    if (label == nullptr) {
        shown_ = false;
        return;
    }
    if (!shown_) {
        shown_ = true;
        wait_.Show();
        label->SetText(wait_.Label());
        if (ui::UiRect* meter = Meter(*label)) meter->placement.anchorMax.x = 0.0f;
        return;
    }
    // Real time: the game clock stands at 0 while the tank is being filled.
    wait_.Tick(world().time().unscaledDeltaTime);
    // Set only on a change, as the text stays the same for several frames.
    if (label->text() != wait_.Label()) label->SetText(wait_.Label());
    if (ui::UiRect* meter = Meter(*label))
        meter->placement.anchorMax.x = std::clamp(wait_.MeterFill(), 0.0f, 1.0f);
}

void RefuelPanel::RefuelButtonClick() {
    if (!wait_.ready()) return;  // a press during the wait does nothing
    // The interstitial is asked for before the pause is lifted, so it comes up over a still game.
    if (ads_ != nullptr) {
        ads_->HideBannerAd(false);
        ads_->LoadInterstitialAd(true, true);
    }
    // Resuming does not depend on the ad manager; without one the player simply drives on.
    if (core::GameManager* game = core::GameManager::Instance()) game->Flow().ResumeAtFullSpeed();
    if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
        screens->SetScreen(core::ScreenType::Ingame, true);
    // Zeroed so that input left from before the stop does not carry into the drive.
    if (InputState* input = InputState::Instance())
        for (const char* axis : {"Vertical", "Horizontal", "Acceleration"}) input->SetAxis(axis, 0.0f);
    if (ads_ != nullptr) ads_->LoadBannerAd(adsdk::AdSize::Smart(), adsdk::BannerPosition::Top, true, 0);
    // If the button is found again, the next Update starts a full new wait.
    shown_ = false;
}

}  // namespace hv::ads
