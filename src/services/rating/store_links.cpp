/*
 * Turns the store a build is for into the addresses where a player can rate the game, see its page
 * or find more games, and opens such an address. ActiveRatingStore settles which store counts,
 * LinksFor fills that store's links from the configuration, and OpenStoreUrl passes one on to the
 * system. No state is kept here, so store detection is asked again on each call that needs it. An
 * empty link means the store has no such page, and OpenStoreUrl refuses it.
 */
#include "services/rating/store_links.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "services/store/store_manager.h"

namespace hv::rating {

RatingStore RatingStoreFor(services::StoreKind kind, services::PortalStore portal) {
    using services::StoreKind;
    // `portal` matters only for StoreKind::Portal and is ignored for the other kinds. NotSpecified
    // shares Google Play's answer, in step with StoreKindFor.
    switch (kind) {
        case StoreKind::NotSpecified:
        case StoreKind::GooglePlay:
            return RatingStore::GooglePlay;
        case StoreKind::AmazonAppStore:
            return RatingStore::AmazonAppStore;
        case StoreKind::Portal:
            if (portal == services::PortalStore::SAMSUNGGALAXYSTORE) return RatingStore::GalaxyStore;
            if (portal == services::PortalStore::UPTODOWN) return RatingStore::Uptodown;
            return RatingStore::OtherPortal;
        case StoreKind::MacAppStore:
        case StoreKind::AppleAppStore:
            return RatingStore::Apple;
        case StoreKind::WinRT:
        case StoreKind::Fake:
            break;
    }
    return RatingStore::Unknown;
}

RatingStore ActiveRatingStore(const std::optional<RatingStore>& chosen) {
    if (chosen) return *chosen;
    return RatingStoreFor(services::StoreManager::GetActiveStore(),
                          services::StoreManager::GetActivePortalStore());
}

std::string CleanStoreName(const RatingLinkConfig& config) {
    if (!config.cleanStoreName.empty()) return config.cleanStoreName;
    // Passing true asks for the generic wording, so a portal store without a display name, such as
    // SHAREIT, reads "app store" here.
    return services::StoreManager::GetCleanStoreName(true);
}

StoreLinks LinksFor(RatingStore store, const RatingLinkConfig& config, std::string_view storedAppleRateUrl) {
    StoreLinks links;
    const std::string& id = config.packageId;
    switch (store) {
        case RatingStore::GooglePlay:
            links.rate = links.storePage = "https://play.google.com/store/apps/details?id=" + id;
            links.moreGames = config.googlePlayDevUrl;
            break;
        case RatingStore::AmazonAppStore:
            links.rate = links.storePage = "amzn://apps/android?p=" + id;
            links.moreGames = links.rate + "&showAll=1";
            break;
        case RatingStore::GalaxyStore:
            links.rate = links.storePage = "samsungapps://AppRating/" + id;
            links.moreGames = config.samsungDevUrl;
            break;
        case RatingStore::Uptodown:
            links.rate = links.storePage = config.uptodownAppUrl;
            links.moreGames = config.uptodownDevUrl;
            break;
        case RatingStore::Apple:
            // Without an Apple id the page stays empty, and so does the rate link below unless a
            // stored address is given.
            if (!config.appleStoreId.empty())
                links.storePage = "https://apps.apple.com/app/id" + config.appleStoreId;
            // The suffix starts with "&", so the stored address must already carry a query of its
            // own.
            links.rate = storedAppleRateUrl.empty()
                             ? links.storePage
                             : std::string(storedAppleRateUrl) + "&action=write-review";
            links.moreGames = config.appleDevUrl;
            break;
        // The three links stay empty, which also keeps the overrides below from applying.
        case RatingStore::OtherPortal:
        case RatingStore::Unknown:
            break;
    }
    // The configured pages stand in only where the store has a page of that kind at all.
    if (!config.rateUrlOverride.empty() && !links.rate.empty())
        links.rate = links.storePage = config.rateUrlOverride;
    if (!config.moreGamesUrlOverride.empty() && !links.moreGames.empty())
        links.moreGames = config.moreGamesUrlOverride;
    return links;
}

bool OpenStoreUrl(std::string_view url) {
    if (url.empty()) return false;
    UrlOpener* opener = UrlOpener::Instance();
    if (opener == nullptr) {
        log::Info("No URL opener in this run: {} stays closed", url);
        return false;
    }
    return opener->OpenUrl(url);
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, and a plain char above 127 may be negative.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace hv::rating
