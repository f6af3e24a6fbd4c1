/*
 * Checks store naming and parsing, the settings file, and the start-up of StoreManager. The first
 * tests call plain functions with tables of cases. The fixture tests configure a StoreManager in a
 * world, run frames and count the start-up events it raises. A portal build takes its store name
 * from udp/udp.json in the data directory and its success or failure from the portal service, and
 * the tests show that these two do not depend on each other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/portal_store_service.h"
#include "services/store/store_kind.h"
#include "services/store/store_manager.h"
#include "services/store/store_settings.h"
#include "support/temp_dir.h"

namespace hv::services {
namespace {

TEST(StoreKinds, DisplayNamesForEveryStore) {
    struct Case {
        StoreKind kind;
        PortalStore portal;
        const char* name;         // useGenericIfUnknown false
        const char* genericName;  // true
    };
    // The two names differ only for stores without a display name of their own. There the plain
    // form is the identifier with just its first letter in capitals, so SHAREIT gives "Shareit"
    // and NotSpecified gives "Notspecified", while the generic form is "app store".
    const Case cases[] = {
        {StoreKind::GooglePlay, PortalStore::UNKNOWN, "Google Play Store", "Google Play Store"},
        {StoreKind::AmazonAppStore, PortalStore::UNKNOWN, "Amazon App Store", "Amazon App Store"},
        {StoreKind::Portal, PortalStore::UDPSANDBOX, "UDP Sandbox", "UDP Sandbox"},
        {StoreKind::Portal, PortalStore::SAMSUNGGALAXYSTORE, "Galaxy Store", "Galaxy Store"},
        {StoreKind::Portal, PortalStore::QOOAPP, "QooApp Game Store", "QooApp Game Store"},
        {StoreKind::Portal, PortalStore::ONESTORE, "OneStore", "OneStore"},
        {StoreKind::Portal, PortalStore::APPTUTTI, "APPTUTTi Store", "APPTUTTi Store"},
        {StoreKind::Portal, PortalStore::HTC, "Viveport Store", "Viveport Store"},
        {StoreKind::Portal, PortalStore::XIAOMI, "Mi GetApps Store", "Mi GetApps Store"},
        {StoreKind::Portal, PortalStore::XIAOMISTORE, "Mi GetApps Store", "Mi GetApps Store"},
        {StoreKind::Portal, PortalStore::XIAOMISTORECN, "Mi GetApps Store", "Mi GetApps Store"},
        {StoreKind::Portal, PortalStore::HUAWEI, "Huawei AppGallery Store", "Huawei AppGallery Store"},
        {StoreKind::Portal, PortalStore::TPAY, "TPay Mobile Store", "TPay Mobile Store"},
        {StoreKind::Portal, PortalStore::UPTODOWN, "Uptodown Store", "Uptodown Store"},
        {StoreKind::Portal, PortalStore::LEGIONREALM, "Legion Realm Store", "Legion Realm Store"},
        {StoreKind::Portal, PortalStore::JIOGAMESSTORE, "Jio Games Store", "Jio Games Store"},
        {StoreKind::Portal, PortalStore::JIO, "Jio Games Store", "Jio Games Store"},
        {StoreKind::Portal, PortalStore::SHAREIT, "Shareit", "app store"},
        {StoreKind::Portal, PortalStore::UNKNOWN, "Unknown", "app store"},
        {StoreKind::MacAppStore, PortalStore::UNKNOWN, "Mac App Store", "Mac App Store"},
        {StoreKind::AppleAppStore, PortalStore::UNKNOWN, "Apple App Store", "Apple App Store"},
        {StoreKind::WinRT, PortalStore::UNKNOWN, "Windows Store", "Windows Store"},
        {StoreKind::NotSpecified, PortalStore::UNKNOWN, "Notspecified", "app store"},
        {StoreKind::Fake, PortalStore::UNKNOWN, "Fake", "app store"},
    };
    for (const Case& c : cases) {
        // Names the row by its kind and portal, because the display name alone can be ambiguous:
        // three portal stores share "Mi GetApps Store".
        SCOPED_TRACE(std::string(StoreKindName(c.kind)) + " " + PortalStoreName(c.portal));
        EXPECT_EQ(CleanStoreName(c.kind, c.portal, false), c.name);
        EXPECT_EQ(CleanStoreName(c.kind, c.portal, true), c.genericName);
    }
}

TEST(StoreKinds, TargetStoreAndPortalNames) {
    EXPECT_EQ(StoreKindFor(TargetStore::GooglePlay), StoreKind::GooglePlay);
    // A build with no target store counts as Google Play; it does not become
    // StoreKind::NotSpecified.
    EXPECT_EQ(StoreKindFor(TargetStore::NotSpecified), StoreKind::GooglePlay);
    EXPECT_EQ(StoreKindFor(TargetStore::AmazonAppStore), StoreKind::AmazonAppStore);
    EXPECT_EQ(StoreKindFor(TargetStore::Portal), StoreKind::Portal);
    // Case is ignored here, unlike the portal name in a push message, which has to match exactly.
    EXPECT_EQ(ParsePortalStore("huawei"), PortalStore::HUAWEI);
    EXPECT_EQ(ParsePortalStore("SamsungGalaxyStore"), PortalStore::SAMSUNGGALAXYSTORE);
    // The name must match in full: the trailing space is not trimmed, and digits are not taken as
    // an enumerator's value.
    for (const char* unknown : {"", "HUAWEI ", "play", "10"})
        EXPECT_EQ(ParsePortalStore(unknown), PortalStore::UNKNOWN);
}

TEST(StoreSettingsFile, ShippedFileIsValidAndBadValuesNameTheirField) {
    std::vector<SettingsProblem> problems;
    // The message is only evaluated when the load fails, so problems[0] relies on a failed load
    // having reported at least one problem.
    ASSERT_TRUE(LoadStoreSettingsFile(StoreSettingsFile(HAULVANE_CONTENT_DIR), problems))
        << problems[0].message;
    struct Case {
        const char* json;
        const char* path;
    };
    // The path leads to the faulty field: empty when the root is not an object, and joined with a
    // dot for nested fields. The last case shows that an unknown key is an error in its own right
    // and is reported under its own name.
    for (const Case& c : {Case{"[]", ""}, Case{R"({"targetStore": "Steam"})", "targetStore"},
                          Case{R"({"storeInformationFile": ""})", "storeInformationFile"},
                          Case{R"({"portalService": {"succeeds": "yes"}})", "portalService.succeeds"},
                          Case{R"({"target": "GooglePlay"})", "target"}}) {
        SCOPED_TRACE(c.json);
        // Without this, problems[0] could still be the entry from the case before.
        problems.clear();
        EXPECT_FALSE(ParseStoreSettings(c.json, problems));
        // Has to be an ASSERT, since the next line reads the first element.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].path, c.path);
    }
}

// Counts the start-up events of one launch.
struct StoreFixture : ::testing::Test {
    World world;
    test::TempDir dataDir{"store"};
    int successful = 0, finished = 0;
    std::vector<std::string> failures;
    // The events are static, so these subscriptions hear every StoreManager, including those that
    // tests create in a world of their own. They are declared after the counters and the vector
    // they write to, so they end before those are destroyed.
    Subscription<> a{StoreManager::onStoreInitializeSuccessful, [this] { ++successful; }};
    Subscription<> b{StoreManager::onStoreInitializeFinished, [this] { ++finished; }};
    Subscription<std::string> c{StoreManager::onStoreInitializeFailed,
                                [this](std::string e) { failures.push_back(std::move(e)); }};

    // Configures the store but runs no frame, so the test decides when start-up goes on. The world
    // owns the component behind the returned reference. A null service is enough for builds that
    // are not portal builds.
    StoreManager& Make(TargetStore target, std::unique_ptr<store::PortalStoreService> service = nullptr) {
        StoreSettings settings;
        settings.targetStore = target;
        auto& store = world.CreateObject("Services").AddComponent<StoreManager>();
        store.Configure(settings, dataDir.path(), std::move(service), nullptr, nullptr);
        return store;
    }
    // The folder is created first because ofstream does not create directories. The stream is a
    // temporary, so the file is written and closed when the statement ends, before the store can
    // read it.
    void WriteStoreInfo(const std::string& text) {
        std::filesystem::create_directories(dataDir.path() / "udp");
        std::ofstream(dataDir.path() / "udp" / "udp.json") << text;
    }
};

TEST_F(StoreFixture, StoreBuildsStartWithoutAnyStoreService) {
    for (TargetStore target :
         {TargetStore::GooglePlay, TargetStore::NotSpecified, TargetStore::AmazonAppStore}) {
        // A new world for each target makes every pass a separate launch, and the counters go back
        // to zero because the subscriptions outlive it.
        World other;
        successful = finished = 0;
        StoreSettings settings;
        settings.targetStore = target;
        auto& store = other.CreateObject("Services").AddComponent<StoreManager>();
        store.Configure(settings, dataDir.path(), nullptr, nullptr, nullptr);
        // One frame is enough here, as there is no service to wait for; a portal build needs a
        // second one.
        other.Frame(0.016);
        EXPECT_TRUE(store.hasInitialized());
        EXPECT_EQ(successful, 1);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(store.ActivePortalStore(), PortalStore::UNKNOWN);
        EXPECT_EQ(StoreManager::GetActiveStore(), StoreKindFor(target));
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(StoreFixture, PortalBuildReadsItsStoreFromTheFileInAnyCase) {
    // Extra keys are accepted in this file, whereas the settings parser rejects them.
    WriteStoreInfo(
        R"({"key": "k", "udpStore": "huawei", "udpClientId": "c", "cloudProjectId": "p", "extra": 1})");
    StoreManager& store =
        Make(TargetStore::Portal, std::make_unique<store::DesktopPortalStoreService>(true, ""));
    world.Frame(0.016);
    // The store is already known after the first frame, before the service has answered.
    EXPECT_EQ(store.ActiveStore(), StoreKind::Portal);
    EXPECT_EQ(store.ActivePortalStore(), PortalStore::HUAWEI);
    EXPECT_EQ(store.CleanStoreName(false), "Huawei AppGallery Store");
    world.Frame(0.016);  // the service's answer comes through the main thread
    EXPECT_TRUE(store.hasInitialized());
    EXPECT_EQ(successful, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(StoreFixture, MissingOrMalformedFileLeavesThePortalStoreUnknown) {
    // The cast gives the list a single element type; a bare nullptr beside string literals would
    // not compile. The last text is valid JSON, but its udpStore is a number instead of a string.
    for (const char* text : {static_cast<const char*>(nullptr), "{ not json", R"({"udpStore": 10})"}) {
        SCOPED_TRACE(text == nullptr ? "missing" : text);
        // Clears what the previous pass wrote, so the missing-file case holds wherever it stands
        // in the list.
        std::filesystem::remove_all(dataDir.path() / "udp");
        if (text != nullptr) WriteStoreInfo(text);
        World other;
        StoreSettings settings;
        settings.targetStore = TargetStore::Portal;
        auto& store = other.CreateObject("Services").AddComponent<StoreManager>();
        store.Configure(settings, dataDir.path(),
                        std::make_unique<store::DesktopPortalStoreService>(true, ""), nullptr, nullptr);
        other.Frame(0.016);
        other.Frame(0.016);
        // An unreadable store file costs only the name: start-up still succeeds.
        EXPECT_TRUE(store.hasInitialized());
        EXPECT_EQ(store.ActivePortalStore(), PortalStore::UNKNOWN);
        EXPECT_EQ(store.CleanStoreName(true), "app store");
    }
}

TEST_F(StoreFixture, FailedStoreServiceStillFinishesOnce) {
    WriteStoreInfo(R"({"udpStore": "UPTODOWN"})");
    StoreManager& store = Make(TargetStore::Portal,
                               std::make_unique<store::DesktopPortalStoreService>(false, "no portal here"));
    // One frame more than a successful portal start needs, so a second finish event would be
    // counted.
    for (int i = 0; i < 3; ++i) world.Frame(0.016);
    // A failed start is finished but not initialized, so code that waits for start-up to end has
    // to look at hasFinished.
    EXPECT_FALSE(store.hasInitialized());
    EXPECT_TRUE(store.hasFinished());
    EXPECT_EQ(failures, (std::vector<std::string>{"no portal here"}));
    EXPECT_EQ(successful, 0);
    EXPECT_EQ(finished, 1);
    // The name from the file stays available even though the service failed.
    EXPECT_EQ(store.ActivePortalStore(), PortalStore::UPTODOWN);
}

}  // namespace
}  // namespace hv::services
