/*
 * Polled each frame by SaveDataManager, this turns the store's save problem into a single popup.
 * Until a reason, a popup manager and a free screen coincide, Poll returns without marking
 * anything, so it simply tries again on the next call.
 */
#include "core/save/save_problem_notice.h"

#include <cctype>

#include "core/seams/message_popup_manager_seam.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace hv::core {

std::string SaveProblemBody(std::string_view reason) {
    std::string body(reason);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a non-ASCII byte can give.
    if (!body.empty()) body[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(body[0])));
    return body + ". Changes made now are lost when the game closes.";
}

void SaveProblemNotice::Poll() {
    if (told_) return;
    const PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) return;
    const std::string reason = store->SaveProblem();
    if (reason.empty()) return;
    MessagePopupManagerSeam* popup = MessagePopupManagerSeam::Instance();
    if (popup == nullptr || popup->IsPopupVisible()) return;
    told_ = true;
    log::Warn("Telling the player that progress cannot be saved: {}", reason);
    popup->ShowMessage(kSaveProblemTitle, SaveProblemBody(reason));
}

}  // namespace hv::core
