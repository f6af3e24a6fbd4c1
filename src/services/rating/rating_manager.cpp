/*
 * Each button works out its address at the moment it is pressed: Links combines the configured
 * store or, if none is set, the detected one with the link settings and the saved Apple address.
 * OpenStoreUrl then gets the one link that button needs. If it returns false, the player gets a
 * text built from the same settings, through Tell.
 */
#include "services/rating/rating_manager.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "hud/messages/message_popup_manager.h"

namespace hv::rating {

StoreLinks RatingManager::Links() const {
    const PreferenceStore* store = PreferenceStore::Instance();
    return LinksFor(ActiveRatingStore(config_.store), config_.links,
                    store != nullptr ? store->GetString(kAppleRateUrlKey) : std::string());
}

// Without a popup manager the text goes to the log, so a press still leaves a trace.
void RatingManager::Tell(std::string_view title, std::string_view body) const {
    if (hud::MessagePopupManager* popups = hud::MessagePopupManager::Instance())
        popups->ShowMessage(title, body);
    else
        log::Info("{} {}", title, body);
}

void RatingManager::OpenRateLink() {
    if (OpenStoreUrl(Links().rate)) return;
    Tell("Rate Us!", "Search " + config_.links.productName + " on the " + CleanStoreName(config_.links) +
                         " to leave a rating!");
}

void RatingManager::OpenAppStorePage() {
    if (OpenStoreUrl(Links().storePage)) return;
    Tell("App Store", "Search " + config_.links.productName + " on the " + CleanStoreName(config_.links) +
                          " to visit our game page!");
}

void RatingManager::OpenMoreGamesLink() {
    if (OpenStoreUrl(Links().moreGames)) return;
    Tell("More Games!", "Search " + config_.links.companyName + " on the " + CleanStoreName(config_.links) +
                            " to find more of our games!");
}

}  // namespace hv::rating
