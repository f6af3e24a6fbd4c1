#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/store/store_kind.h"

namespace hv::rating {

// The stores a build can target, as far as the rating links care: the portal's store decides the
// links of portal builds.
enum class RatingStore { GooglePlay, AmazonAppStore, GalaxyStore, Uptodown, OtherPortal, Apple, Unknown };

// The app's own names and addresses; configuration, not code paths.
struct RatingLinkConfig {
    std::string productName = "Haulvane Simulator";
    std::string companyName = "Haulvane Games";
    std::string packageId = "com.haulvane.simulator";
    std::string appleStoreId;
    std::string cleanStoreName;  // the store as the search popups name it; empty: store detection's name
    std::string googlePlayDevUrl = "https://play.google.com/store/apps/dev?id=haulvane-games";
    std::string appleDevUrl;
    std::string uptodownDevUrl;
    std::string samsungDevUrl;
    std::string uptodownAppUrl;
    // Pages of the game's own that stand in for the store's (non-empty ones replace the table's links).
    std::string rateUrlOverride;
    std::string moreGamesUrlOverride;
};

struct StoreLinks {
    std::string rate;       // where a player leaves a rating; empty when the store has none
    std::string storePage;  // the game's page
    std::string moreGames;  // the maker's other games
};

// The rating links' store for what store detection found (Galaxy Store and Uptodown among the portals).
RatingStore RatingStoreFor(services::StoreKind kind, services::PortalStore portal);
// The store the links are for: `chosen` when set, else the current World's store detection (Google Play
// when there is none).
RatingStore ActiveRatingStore(const std::optional<RatingStore>& chosen);
// The configured name, else store detection's name for the store.
std::string CleanStoreName(const RatingLinkConfig& config);

// The store's own addresses for this app. `storedAppleRateUrl` is the page an earlier lookup found
// (empty before it).
StoreLinks LinksFor(RatingStore store, const RatingLinkConfig& config,
                    std::string_view storedAppleRateUrl = {});

// Hands the address to the system's opener; false when there is none, the address is empty or the
// opener refused it, so the caller can tell the player where to look instead.
bool OpenStoreUrl(std::string_view url);

std::string UpperCase(std::string_view text);

}  // namespace hv::rating
