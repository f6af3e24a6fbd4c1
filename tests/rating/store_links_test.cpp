/*
 * Checks how a store is chosen, which links it yields and how the settings behind both are read.
 * RatingStoreFor maps a detected store kind and portal to a RatingStore, ActiveRatingStore lets an
 * explicit choice win, and LinksFor combines the store with a RatingLinkConfig.
 * ParseRatingSettings fills such a configuration from JSON text. The functions are called on plain
 * values, so no world or fixture is needed.
 */
#include <gtest/gtest.h>

#include "services/rating/rating_settings.h"
#include "services/rating/store_links.h"

namespace hv::rating {
namespace {

// The package name is not set here, so the expected com.haulvane.simulator is the default one.
// Apple's address is built from appleStoreId: "123" becomes ".../id123". A looked-up Apple address
// is used in its place when given; the one below already has a query (?mt=8), so the review action
// is joined with "&".
TEST(StoreLinks, EachStoresOwnAddresses) {
    RatingLinkConfig config;
    config.googlePlayDevUrl = "https://play.example/dev";
    config.samsungDevUrl = "https://galaxy.example/dev";
    config.uptodownAppUrl = "https://uptodown.example/app";
    config.uptodownDevUrl = "https://uptodown.example/dev";
    config.appleDevUrl = "https://apple.example/dev";
    config.appleStoreId = "123";
    // An empty string means that the store has no page to open; the rating manager then shows a
    // message asking the player to search instead.
    struct Case {
        RatingStore store;
        std::string rate, moreGames;
    };
    const Case cases[] = {
        {RatingStore::GooglePlay, "https://play.google.com/store/apps/details?id=com.haulvane.simulator",
         "https://play.example/dev"},
        {RatingStore::AmazonAppStore, "amzn://apps/android?p=com.haulvane.simulator",
         "amzn://apps/android?p=com.haulvane.simulator&showAll=1"},
        {RatingStore::GalaxyStore, "samsungapps://AppRating/com.haulvane.simulator",
         "https://galaxy.example/dev"},
        {RatingStore::Uptodown, "https://uptodown.example/app", "https://uptodown.example/dev"},
        {RatingStore::OtherPortal, "", ""},
        {RatingStore::Unknown, "", ""},
        {RatingStore::Apple, "https://apps.apple.com/app/id123", "https://apple.example/dev"},
    };
    for (const Case& c : cases) {
        const StoreLinks links = LinksFor(c.store, config);
        // The store is printed as its number on failure, which tells the rows of the table apart.
        EXPECT_EQ(links.rate, c.rate) << static_cast<int>(c.store);
        EXPECT_EQ(links.moreGames, c.moreGames) << static_cast<int>(c.store);
    }
    // Once the Apple lookup found the page, rating writes a review there.
    EXPECT_EQ(LinksFor(RatingStore::Apple, config, "https://apps.example/x?mt=8").rate,
              "https://apps.example/x?mt=8&action=write-review");
}

// The portal value decides the result only for StoreKind::Portal: the Samsung and Uptodown portals
// have stores of their own, and the other portals tested fall to OtherPortal. An unspecified kind
// counts as Google Play, while a fake store becomes Unknown, which has no links.
TEST(StoreLinks, DetectedStoresPickTheLinks) {
    using services::PortalStore;
    using services::StoreKind;
    struct Case {
        StoreKind kind;
        PortalStore portal;
        RatingStore expected;
    };
    for (const Case& c : {Case{StoreKind::NotSpecified, PortalStore::UNKNOWN, RatingStore::GooglePlay},
                          Case{StoreKind::GooglePlay, PortalStore::UNKNOWN, RatingStore::GooglePlay},
                          Case{StoreKind::AmazonAppStore, PortalStore::UNKNOWN, RatingStore::AmazonAppStore},
                          Case{StoreKind::Portal, PortalStore::SAMSUNGGALAXYSTORE, RatingStore::GalaxyStore},
                          Case{StoreKind::Portal, PortalStore::UPTODOWN, RatingStore::Uptodown},
                          Case{StoreKind::Portal, PortalStore::HUAWEI, RatingStore::OtherPortal},
                          Case{StoreKind::Portal, PortalStore::UNKNOWN, RatingStore::OtherPortal},
                          Case{StoreKind::AppleAppStore, PortalStore::UNKNOWN, RatingStore::Apple},
                          Case{StoreKind::Fake, PortalStore::UNKNOWN, RatingStore::Unknown}})
        EXPECT_EQ(RatingStoreFor(c.kind, c.portal), c.expected)
            << static_cast<int>(c.kind) << " " << static_cast<int>(c.portal);
    // Without store detection in the scene the game counts as a Google Play build; a chosen store wins.
    EXPECT_EQ(ActiveRatingStore(std::nullopt), RatingStore::GooglePlay);
    EXPECT_EQ(ActiveRatingStore(RatingStore::Uptodown), RatingStore::Uptodown);
}

TEST(StoreLinks, ConfiguredPagesStandInOnlyWhereTheStoreHasOne) {
    RatingLinkConfig config;
    config.rateUrlOverride = "https://www.haulvane.example/rate";
    config.moreGamesUrlOverride = "https://www.haulvane.example/games";
    const StoreLinks play = LinksFor(RatingStore::GooglePlay, config);
    EXPECT_EQ(play.rate, "https://www.haulvane.example/rate");
    // The configured rating address replaces the store page as well, so both lead to the same
    // place.
    EXPECT_EQ(play.storePage, "https://www.haulvane.example/rate");
    EXPECT_EQ(play.moreGames, "https://www.haulvane.example/games");
    // A store without pages keeps its empty links even with overrides set. Otherwise the game
    // would open the configured page there instead of asking the player to search.
    const StoreLinks portal = LinksFor(RatingStore::OtherPortal, config);
    EXPECT_TRUE(portal.rate.empty());
    EXPECT_TRUE(portal.moreGames.empty());
}

TEST(RatingSettings, BadFieldsKeepTheirDefaultsAndGoodOnesApply) {
    // Each field stands alone. The number given for productName has the wrong type and leaves the
    // default, and the unknown "colour" key does not stop the fields around it from applying. The
    // simulatedReview text carries two options split by a comma, and both must arrive.
    const RatingSettings s = ParseRatingSettings(
        R"({"store": "Uptodown", "productName": 5, "companyName": "Road Works", "colour": "red",
            "simulatedReview": "latency=2,launch=internal-error"})",
        "rating.json");
    EXPECT_EQ(s.rating.store, RatingStore::Uptodown);
    EXPECT_EQ(s.rating.links.productName, "Haulvane Simulator");
    EXPECT_EQ(s.rating.links.companyName, "Road Works");
    EXPECT_DOUBLE_EQ(s.review.latencySeconds, 2.0);
    EXPECT_EQ(s.review.launchAnswer, review::ReviewError::InternalError);

    // "Moon" names no known store, so the store stays unset, which ActiveRatingStore treats as no
    // explicit choice. The negative latency is refused and the default delay is kept.
    const RatingSettings bad =
        ParseRatingSettings(R"({"store": "Moon", "simulatedReview": "latency=-1"})", "x");
    EXPECT_FALSE(bad.rating.store);
    EXPECT_DOUBLE_EQ(bad.review.latencySeconds, review::SimulatedReviewConfig{}.latencySeconds);
    // Text that breaks off in the middle of the JSON still returns settings, with no store chosen,
    // so a damaged file does not stop the caller.
    EXPECT_FALSE(ParseRatingSettings("[1,", "x").rating.store);
}

}  // namespace
}  // namespace hv::rating
