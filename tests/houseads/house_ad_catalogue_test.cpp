/*
 * Checks the catalogue logic without network or disk: choosing a catalogue for a store, parsing
 * the server's JSON, rotating through ads, merging with a cached catalogue, and storing and
 * reading back. Entry and Context make plausible input, and Parse wraps entries as the server
 * would and expects success. Tests of failure call ParseCatalogue directly to see the error text.
 * The parse context carries the game's own package and the installed ones, which decide later
 * which ads the rotation may show.
 */
#include "houseads/house_ad_catalogue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

namespace hv::houseads {
namespace {

using nlohmann::json;

// The package sits in the middle of the store link, followed by "&hl=en", so the parser has to cut
// it out of the query. The picture link is plain http on purpose: the parser is expected to turn
// it into https.
json Entry(const std::string& slotId, int adId, const std::string& package, std::int64_t updated = 100,
           bool active = true, const std::string& animated = "") {
    return {{"slotid", slotId},
            {"adid", adId},
            {"updatetime", updated},
            {"active", active},
            {"adurl", "https://play.google.com/store/apps/details?id=" + package + "&hl=en"},
            {"imgurl", "http://ads.example/uploads/adverts/" + slotId + ".png"},
            {"animated_imgurl", animated}};
}

ParseContext Context() {
    ParseContext c;
    // An entry advertising this package counts as the game itself and is marked isSelf.
    c.bundleId = "com.haulvane.simulator";
    return c;
}

Catalogue Parse(const json& slots, const ParseContext& context = Context(),
                const Catalogue* cached = nullptr) {
    ParseResult r = ParseCatalogue(json{{"slots", slots}}.dump(), context, cached);
    EXPECT_TRUE(r.catalogue) << r.error;
    // After a failed parse the caller gets an empty catalogue, so check a slot before reading
    // through it.
    return r.catalogue.value_or(Catalogue{});
}

TEST(HouseAdCatalogue, ChoiceByStoreTable) {
    struct Row {
        const char* store;
        const char* portal;
        const char* package;
        Platform platform;
        CatalogueChoice expected;
    };
    // Expected values read as supported, primary server, catalogue number. On Google Play the
    // package and platform change the result: com.torvik.x gives 1, or 6 on TV, while
    // com.haulvane.simulator gives 8 on TV. For UDP the portal decides.
    const Row rows[] = {
        {"GooglePlay", "", "com.torvik.x", Platform::Standard, {true, true, 1}},
        {"GooglePlay", "", "com.torvik.x", Platform::TV, {true, true, 6}},
        {"fake", "", "com.haulvane.simulator", Platform::Standard, {true, false, 4}},
        {"GooglePlay", "", "com.haulvane.simulator", Platform::TV, {true, false, 8}},
        {"AmazonAppStore", "", "any", Platform::Standard, {true, true, 2}},
        {"UDP", "HUAWEI", "any", Platform::Standard, {true, true, 14}},
        {"UDP", "XIAOMISTORECN", "any", Platform::Standard, {true, true, 13}},
        {"UDP", "JIO", "any", Platform::Standard, {true, true, 16}},
        {"UDP", "HTC", "any", Platform::Standard, {false, true, 0}},
        {"AppleAppStore", "", "com.torvik.x", Platform::Standard, {true, true, 3}},
        {"MacAppStore", "", "com.haulvane.simulator", Platform::Standard, {true, false, 9}},
        {"NotSpecified", "", "com.torvik.x", Platform::Standard, {false, true, 0}},
        {"WinRT", "", "com.torvik.x", Platform::Standard, {false, true, 0}},
    };
    for (const Row& row : rows) {
        const CatalogueChoice c = ChooseCatalogue(row.store, row.portal, row.package, row.platform);
        EXPECT_EQ(c.supported, row.expected.supported) << row.store << " " << row.portal;
        // For an unsupported store the other two fields are not compared, so their values in those
        // rows carry no meaning.
        if (!row.expected.supported) continue;
        EXPECT_EQ(c.primaryServer, row.expected.primaryServer) << row.store << " " << row.portal;
        EXPECT_EQ(c.number, row.expected.number) << row.store << " " << row.portal;
    }
}

TEST(HouseAdCatalogue, BrokenAnswersGiveTheReportedTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {"<html>There was an error</html>", "IAS JSON download error! Serverside system error!"},
        {"", "IAS JSON download error! Empty JSON!"},
        {"{\"slots\": [", "IAS JSON data invalid - "},
        {"[1, 2]", "IAS temp advert data null!"},
        {"{\"slots\": []}", "IAS temp advert data no slots!"},
        {"{\"slots\": 7}", "IAS temp advert data no slots!"},
        {json{{"slots", {Entry("xa", 1, "p")}}}.dump(), "Failed to parse slot int from 'xa'"},
        {json{{"slots", {Entry("1ab", 1, "p")}}}.dump(), "Failed to parse slot char from '1ab'"},
        {json{{"slots", {Entry("3a", 1, "p")}}}.dump(), "Failed to get slotDataIndex!"},
    };
    for (const auto& [text, expected] : cases) {
        // A slotid that cannot be read fails the whole catalogue, unlike a bad field elsewhere in
        // an entry, which only drops that entry.
        const ParseResult r = ParseCatalogue(text, Context(), nullptr);
        EXPECT_FALSE(r.catalogue) << text;
        // rfind with position 0 can only match at the start, so this tests for a prefix. That
        // leaves room for the parser's own detail after "IAS JSON data invalid - ".
        EXPECT_EQ(r.error.rfind(expected, 0), 0u) << text << " gave " << r.error;
    }
}

TEST(HouseAdCatalogue, EntriesAreReadAndBadOnesSkipped) {
    json wrongType = Entry("1c", 3, "com.torvik.c");
    wrongType["adid"] = "three";
    json missing = Entry("1d", 4, "com.torvik.d");
    missing.erase("imgurl");
    const Catalogue c =
        Parse({Entry("1a", 1, "com.torvik.a"),
               Entry("1b", 2, "com.torvik.b", 100, true, "http://x/uploads/adverts/1b_anim.png?v=2"),
               wrongType, missing, Entry("2a", 9, "com.haulvane.simulator")});
    // Four entries go into slot 1; the one with text for a number and the one without a picture
    // link are dropped, leaving a and b.
    ASSERT_EQ(c.Slot(1)->advert.size(), 2u);
    const AdData& a = *c.Ad(1, 'a');
    EXPECT_EQ(a.packageName, "com.torvik.a");
    EXPECT_EQ(a.fileName, "1a.png");
    EXPECT_EQ(a.imgUrl, "https://ads.example/uploads/adverts/1a.png");
    const AdData& b = *c.Ad(1, 'b');
    EXPECT_TRUE(b.hasAnimatedImage);
    // The local name is built from the slot id plus "_animated"; neither the server's "1b_anim"
    // nor the "?v=2" query gets into it.
    EXPECT_EQ(b.fileName, "1b_animated.png");
    EXPECT_TRUE(c.Ad(2, 'a')->isSelf);
}

TEST(HouseAdCatalogue, RotationSkipsThisGameDuplicatesAndInstalledGames) {
    ParseContext context = Context();
    // 1a is this game; 1c repeats 1b's package; 1d is installed.
    const json slots = {Entry("1a", 1, "com.haulvane.simulator"), Entry("1b", 2, "com.torvik.b"),
                        Entry("1c", 3, "com.torvik.b"), Entry("1d", 4, "com.torvik.d"),
                        Entry("1e", 5, "com.torvik.e")};
    // This leaves b and e as distinct games not installed: 2, which is below the 3 + 1 = 4 that
    // the back-screen check further down relies on.
    context.installedApps = {"com.torvik.d"};
    Catalogue c = Parse(slots, context);
    std::set<char> shown;
    // Ten turns over five entries go round more than once, so an ad that may be shown has its
    // chance to appear.
    for (int i = 0; i < 10; ++i) {
        shown.insert(GetSlotChar(c, AdSize::Square, 0, 3));
        Rotate(c, AdSize::Square, 3);
    }
    EXPECT_FALSE(shown.count('a'));
    EXPECT_FALSE(shown.count('d'));
    EXPECT_TRUE(shown.count('e'));
    // Fewer than back-screen count + 1 uninstalled games: back-screen offsets fall back to installed ones.
    EXPECT_NE(GetSlotChar(c, AdSize::Square, 1, 3), 0);
    // All others installed: the main slot shows installed games rather than nothing.
    context.installedApps = {"com.torvik.b", "com.torvik.d", "com.torvik.e"};
    // Parsed again because the installed list reaches the catalogue through the context.
    Catalogue all = Parse(slots, context);
    EXPECT_NE(GetSlotChar(all, AdSize::Square, 0, 3), 'a');
    EXPECT_NE(GetSlotChar(all, AdSize::Square, 0, 3), 0);
    // Of five entries, 1a is this game and 1c repeats 1b's package, which leaves b, d and e. Being
    // installed does not lower this count.
    EXPECT_EQ(UniqueUsableAdCount(all, AdSize::Square), 3);
    EXPECT_EQ(GetSlotChar(all, AdSize::Tall, 0, 0), 0);  // an empty slot gives no letter
}

TEST(HouseAdCatalogue, CacheMergeKeepsCurrentPicturesAndRotation) {
    Catalogue cached = Parse({Entry("1a", 1, "com.torvik.a", 100), Entry("1b", 2, "com.torvik.b", 100)});
    for (AdData& ad : cached.Slot(1)->advert) {
        // Set by hand to look like a finished download: lastUpdated is compared with the server's
        // updatetime to tell whether the cached picture is still current.
        ad.lastUpdated = 100;
        ad.isTextureFileCached = true;
    }
    cached.Slot(1)->lastSlotId = 1;
    const ParseResult r = ParseCatalogue(
        json{{"slots", {Entry("1a", 1, "com.torvik.a", 100), Entry("1b", 2, "com.torvik.b", 250)}}}.dump(),
        Context(), &cached);
    ASSERT_TRUE(r.catalogue);
    EXPECT_FALSE(r.firstLaunch);
    EXPECT_TRUE(r.catalogue->Ad(1, 'a')->isTextureFileCached);
    // The server now says 250 against the stored 100, so 1b must be fetched again, while 1a, still
    // at 100, keeps its file.
    EXPECT_FALSE(r.catalogue->Ad(1, 'b')->isTextureFileCached);  // its picture changed on the server
    // The rotation position comes from the cache, so a new download does not start the ads over.
    EXPECT_EQ(r.catalogue->Slot(1)->lastSlotId, 1);
}

TEST(HouseAdCatalogue, StoredFormRoundTripsAndDamageIsReported) {
    Catalogue c = Parse({Entry("1a", 1, "com.torvik.a"), Entry("2a", 7, "com.torvik.t")});
    c.Slot(1)->lastBackscreenId = 1;
    c.Slot(1)->advert[0].adTextureId = 4;  // a picture of this run: not kept
    std::string reason;
    bool formatChanged = false;
    auto back = DeserialiseCatalogue(SerialiseCatalogue(c), &reason, &formatChanged);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(back->Ad(2, 'a')->adUniqueId, 7);
    EXPECT_EQ(back->Slot(1)->lastBackscreenId, 1);
    // Texture ids mean nothing in another run, so the 4 set above must come back as -1, not as an
    // id that could name a different picture.
    EXPECT_EQ(back->Ad(1, 'a')->adTextureId, -1);
    EXPECT_FALSE(DeserialiseCatalogue("not base64!", &reason, &formatChanged));
    // The flag tells two failures apart: text that cannot be decoded leaves it false, while text
    // that decodes to JSON of another shape sets it.
    EXPECT_FALSE(formatChanged);
    EXPECT_FALSE(DeserialiseCatalogue("eyJ4IjoxfQ==", &reason, &formatChanged));  // {"x":1}
    EXPECT_TRUE(formatChanged);
}

TEST(HouseAdCatalogue, InstalledGamesFromThePackageLists) {
    // Both comma-separated lists are joined in order, with spaces trimmed and letters lowered, so
    // "com.torvik.A" becomes "com.torvik.a". The empty piece after a trailing comma adds nothing.
    EXPECT_EQ(InstalledAppsFrom("com.torvik.A, com.torvik.b,", "com.dunmeregames.c,"),
              (std::vector<std::string>{"com.torvik.a", "com.torvik.b", "com.dunmeregames.c"}));
    EXPECT_EQ(InstalledAppsFrom("x,", ""), (std::vector<std::string>{}));  // under 3 characters: ignored
    EXPECT_TRUE(InstalledAppsFrom("", "").empty());
}

}  // namespace
}  // namespace hv::houseads
