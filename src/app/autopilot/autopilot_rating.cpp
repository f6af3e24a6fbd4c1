#include "app/autopilot/autopilot_rating.h"

#include <fmt/format.h>

#include "ads/click_lock_manager.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "hud/messages/message_popup_manager.h"
#include "services/rating/rating_popup_manager.h"

namespace hv::app {
namespace {

// The popup's title as shown, or empty while none is up.
std::string PopupTitle(const hud::MessagePopupManager& popup) {
    if (!popup.IsPopupVisible() || popup.titleLabel == nullptr) return {};
    return popup.titleLabel->text();
}

}  // namespace

void RatingRider::Picture(const char* name) {
    if (!takePicture) return;
    takePicture(name);
    holdFrames_ = 4;
}

void RatingRider::Update() {
    if (holdFrames_ > 0) {
        --holdFrames_;
        return;
    }
    hud::MessagePopupManager* popup = hud::MessagePopupManager::Instance();
    rating::RatingPopupManager* prompt = world().FindObjectOfType<rating::RatingPopupManager>();
    if (popup == nullptr || prompt == nullptr) return;
    const std::string title = PopupTitle(*popup);
    switch (stage_) {
        case Stage::Waiting:
            if (title == "ENJOYING THE GAME?" || title == "YOU SEEM TO BE HAVING FUN!") {
                popup->OnYesClick();
                if (step) step("said yes to the rating prompt");
                stage_ = Stage::Bonus;
            }
            break;
        case Stage::Bonus:
            if (title == "WE'RE GLAD YOU'RE HAVING FUN!") {
                popup->OnYesClick();
                stage_ = Stage::Stars;
            }
            break;
        case Stage::Stars:
            if (prompt->isVisible()) {
                prompt->SetStarLevel(stars);
                if (step) step(fmt::format("chose {} stars", stars));
                Picture("rating_stars");
                stage_ = Stage::Submit;
            }
            break;
        case Stage::Submit:
            prompt->SubmitRating();
            stage_ = Stage::Result;
            break;
        case Stage::Result:
            // While a slow review keeps the "HOLD ON!" lock up, a picture once its skip control shows.
            if (const ads::ClickLockManager* lock = ads::ClickLockManager::Instance();
                !lockPictured_ && lock != nullptr && lock->isVisible() && lock->SkipVisible()) {
                lockPictured_ = true;
                Picture("rating_click_lock");
                break;
            }
            // A high rating ends with the review's thanks once the service answered, a low one at once.
            if (title.rfind("THANKS FOR YOUR", 0) == 0) {
                if (step) step("the rating ended with \"" + title + "\"");
                stage_ = Stage::Done;
                rated = true;
            }
            break;
        case Stage::Done:
            // "CONTINUE", or "RETURN TO GAME" after a low rating, which starts the game clock again.
            if (title.rfind("THANKS FOR YOUR", 0) == 0) popup->OnYesClick();
            break;
    }
}

}  // namespace hv::app
