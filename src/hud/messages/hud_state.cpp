/*
 * Answers what is on screen by asking the managers anew on each call, which lets the notice and
 * radio managers hold back for each other.
 */
#include "hud/messages/hud_state.h"

#include "core/seams/screen_manager_seam.h"
#include "hud/messages/ingame_message_manager.h"
#include "hud/messages/radio_message_manager.h"

namespace hv::hud {

bool IsIngameScreenShowing() {
    const core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance();
    return screens == nullptr || screens->IsIngame();
}

// No manager means no notice, so radio messages then have nothing to wait for.
bool IsIngameNoticeVisible() {
    const IngameMessageManager* notices = IngameMessageManager::Instance();
    return notices != nullptr && notices->isMessageVisible;
}

bool IsRadioMessageVisible() {
    const IngameRadioMessageManager* radio = IngameRadioMessageManager::Instance();
    return radio != nullptr && radio->isNotificationVisible;
}

}  // namespace hv::hud
