/*
 * Wraps single manager calls so that button actions need not test for each manager themselves. A
 * helper looks its manager up at the moment of the call, then either makes the call or passes the
 * manager and method names to NoteAbsent. None of them returns a result, so a caller cannot tell
 * whether the step took place.
 */
#include "core/buttons/button_action_helpers.h"

#include "core/game/game_manager.h"
#include "core/screens/absent_manager_log.h"
#include "core/seams/ad_manager_screens_seam.h"
#include "core/seams/house_ad_manager_seam.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/message_popup_manager_seam.h"
#include "core/seams/touch_controls_seam.h"

namespace hv::core {

void ShowOnly(ScreenType screen) {
    if (ScreenManagerSeam* screens = ScreenManagerSeam::Instance())
        screens->SetScreen(screen, true);
    else
        NoteAbsent("ScreenManager", "SetScreen");
}

void ResumeGame() {
    if (GameManager* game = GameManager::Instance())
        game->Flow().SetPausedState(false);
    else
        NoteAbsent("GameManager", "SetPausedState");
}

void RecalibrateTilt() {
    if (TouchControlsSeam* touch = TouchControlsSeam::Instance())
        touch->SetCalibrationAngle();
    else
        NoteAbsent("TouchControls", "SetCalibrationAngle");
}

void RefreshHouseAds() {
    if (HouseAdManagerSeam* houseAds = HouseAdManagerSeam::Instance())
        houseAds->RefreshBanners(0);
    else
        NoteAbsent("HouseAdManager", "RefreshBanners");
}

void ShowPopup(std::string_view title, std::string_view body) {
    if (MessagePopupManagerSeam* popup = MessagePopupManagerSeam::Instance())
        popup->ShowMessage(title, body);
    else
        NoteAbsent("MessagePopupManager", "ShowMessage");
}

// The callbacks are taken by value and moved on to the popup. Without a popup manager they are
// destroyed uncalled, so neither answer runs.
void ShowQuestionPopup(std::string_view title, std::string_view body, CallbackFunction yes,
                       CallbackFunction no, std::string_view yesString, std::string_view noString) {
    if (MessagePopupManagerSeam* popup = MessagePopupManagerSeam::Instance())
        popup->ShowQuestionMessage(title, body, std::move(yes), std::move(no), yesString, noString);
    else
        NoteAbsent("MessagePopupManager", "ShowQuestionMessage");
}

void ShowIngameMessage(std::string_view text, float seconds, float fadeSeconds, bool forced,
                       std::string_view icon) {
    if (IngameMessageManagerSeam* messages = IngameMessageManagerSeam::Instance())
        messages->ShowIngameMessage(text, seconds, fadeSeconds, forced, icon);
    else
        NoteAbsent("IngameMessageManager", "ShowIngameMessage");
}

void ShowInterstitialIfDue() {
    GameManager* game = GameManager::Instance();
    // A missing game manager counts as "not due" and returns without a note. The ad manager is
    // looked up only once the countdown has run out, so its absence is not noted on earlier calls.
    if (game == nullptr || !game->Pacing().IsItTimeToShowInterstitialAd()) return;
    if (AdManagerScreensSeam* ads = AdManagerScreensSeam::Instance())
        ads->ShowInterstitialAd(true, 0);
    else
        NoteAbsent("AdManager", "ShowInterstitialAd");
}

}  // namespace hv::core
