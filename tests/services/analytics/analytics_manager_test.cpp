/*
 * Drives the analytics manager against a fake SDK that writes its calls into a list of text lines.
 * Make builds the manager and runs the frame in which it asks for the dependency check; the test
 * then answers from another thread, and further frames bring that answer to the main thread and
 * replay calls held until then. The tests compare the list for content and order, and also cover
 * the limit on held calls and the stored user id.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "services/analytics/analytics_manager.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::services {
namespace {

using analytics::DependencyStatus;
using analytics::Parameter;

// Records every SDK call as one line; the dependency check answers when the test says so, from a thread
// of its own as the real SDK would.
class FakeSdk : public analytics::AnalyticsSdk {
public:
    // Not owned: points at the fixture's list, and must be set before the first logging call
    // because the methods below use it unchecked.
    std::vector<std::string>* calls = nullptr;
    std::function<void(DependencyStatus)> check;

    // Valid only after the manager has asked for the check, which happens in the frame run by
    // Make. The join means the callback has returned, but its effect on the manager still waits
    // for the next frame.
    void Answer(DependencyStatus status) {
        std::thread worker([&] { check(status); });
        worker.join();
    }
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override {
        // Kept rather than answered, so that a test can log calls while the SDK is still coming
        // up.
        check = std::move(answer);
    }
    void RequestInstallationId(std::function<void(std::string)> answer) override { answer("install-1"); }
    // Appends i to integers and d to doubles, so a value sent with the wrong type fails the
    // comparison even when its digits match. Doubles print with six decimals: 1.5 becomes
    // 1.500000d.
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override {
        std::string line = "event " + name;
        for (const Parameter& p : parameters) {
            line += " " + p.name + "=";
            if (const auto* text = std::get_if<std::string>(&p.value)) line += *text;
            if (const auto* integer = std::get_if<std::int64_t>(&p.value))
                line += std::to_string(*integer) + "i";
            if (const auto* real = std::get_if<double>(&p.value)) line += std::to_string(*real) + "d";
        }
        calls->push_back(line);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        calls->push_back("property " + name + "=" + value);
    }
    void SetUserId(const std::string& id) override { calls->push_back("user_id " + id); }
    void LogCrashLine(const std::string& message) override { calls->push_back("log " + message); }
    void RecordNonFatal(const std::string& message) override { calls->push_back("error " + message); }
    void SetCustomKey(const std::string& key, const std::string& value) override {
        calls->push_back("key " + key + "=" + value);
    }
    // The collection switches leave no line, so the expected lists need not allow for them.
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetCrashCollectionEnabled(bool) override {}
};

struct AnalyticsFixture : ::testing::Test {
    World world;
    MemoryPreferenceStore prefs;
    std::vector<std::string> calls;
    FakeSdk* sdk = nullptr;
    AnalyticsManager* analytics = nullptr;

    AnalyticsManager& Make(AnalyticsManager::Options options = {}) {
        GameObject& host = world.CreateObject("Services");
        auto& dispatcher = host.AddComponent<MainThreadDispatcher>();
        auto fake = std::make_unique<FakeSdk>();
        fake->calls = &calls;
        // Taken before the move below. The manager owns the fake from then on, so this pointer is
        // good only as long as the manager keeps it.
        sdk = fake.get();
        analytics = &host.AddComponent<AnalyticsManager>();
        analytics->Configure(std::move(fake), &dispatcher, &prefs, options);
        world.Frame(0.016);  // Start: the dependency check begins
        return *analytics;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.016);
    }
};

TEST_F(AnalyticsFixture, SendsNormalisedEventsAndDropsWhatCannotBeSent) {
    Make({.debugMode = true});
    sdk->Answer(DependencyStatus::Available);
    Frames(3);
    // Drops the user id and app_open lines that start-up has just produced, leaving only what the
    // test logs itself.
    calls.clear();
    analytics->LogEvent("A.B", "Some Label", std::string_view("v.1"));
    analytics->LogEvent("admob_ttl", "init_full", 1.5);
    analytics->LogEvent("banner_ad_load_failed", "error", std::int64_t{3});
    analytics->LogScreen("Main Menu");
    analytics->SetUserProperty("Personalised", "Yes");
    analytics->LogEventObsolete("personalisation", "no_consent_3_launch");  // never reaches the service
    analytics->LogEvent("error");                                           // reserved, debug on
    analytics->LogEvent("x", "", std::string_view("y"));                    // empty label
    analytics->LogEvent("  ", "l", std::string_view(""));                   // empty value
    analytics->LogError("disk full");
    // Ten calls give seven lines: the obsolete event, the reserved name, the empty label and the
    // empty value leave none, while the single user property leaves two, one for analytics and one
    // as a crash key.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "event a_b some_label=v.1", "event admob_ttl init_full=1.500000d",
                         "event banner_ad_load_failed error=3i", "event screen_view screen_name=main_menu",
                         "property personalised=yes", "key personalised=yes", "log disk full"}));
}

TEST_F(AnalyticsFixture, ReservedNamesGoOutWhenNotDebugging) {
    Make({.debugMode = false});
    sdk->Answer(DependencyStatus::Available);
    Frames(3);
    calls.clear();
    analytics->LogEvent("session_start");
    EXPECT_EQ(calls, (std::vector<std::string>{"event session_start"}));
}

TEST_F(AnalyticsFixture, EarlyCallsReplayInOrderAfterTheStartUpEvents) {
    Make();
    analytics->LogScreen("Loading");
    analytics->LogEvent("First", "n", std::int64_t{1});
    EXPECT_TRUE(calls.empty());
    sdk->Answer(DependencyStatus::Available);
    Frames(1);  // the answer reaches the main thread: user id and app_open go out at once
    EXPECT_EQ(calls,
              (std::vector<std::string>{"user_id " + analytics->persistantUserId(), "event app_open"}));
    analytics->LogEvent("Second", "n", std::int64_t{2});  // before the replay: waits behind the earlier calls
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"user_id " + analytics->persistantUserId(), "event app_open",
                                               "event screen_view screen_name=loading", "event first n=1i",
                                               "event second n=2i"}));
    EXPECT_EQ(analytics->instanceId(), "install-1");
    // Once the replay is over, a call goes straight through, so no frame is needed before the
    // check.
    analytics->LogEvent("third");
    EXPECT_EQ(calls.back(), "event third");
}

TEST_F(AnalyticsFixture, HeldCallsAreBoundedWhenTheSdkNeverComesUp) {
    Make({.deferralQueueLimit = 3});
    bool done = false;
    // Done means that the attempt has finished, not that it worked: the event fires here although
    // the SDK is missing and IsInitialised stays false.
    Subscription<> onDone(AnalyticsManager::onInitialisationDone, [&] { done = true; });
    sdk->Answer(DependencyStatus::UnavailableMissing);
    Frames(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(analytics->IsInitialised());
    for (int i = 0; i < 1000; ++i) analytics->LogEvent("e", "i", std::int64_t{i});
    EXPECT_EQ(analytics->QueuedCount(), 3u);
    // The limit of 3 holds for good after a failed start: of 1000 calls, 3 stay queued and 997 are
    // counted as dropped.
    EXPECT_EQ(analytics->DroppedCount(), 997u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnalyticsFixture, TheBoundKeepsTheNewestCalls) {
    Make({.deferralQueueLimit = 2});
    for (int i = 0; i < 4; ++i) analytics->LogEvent("e", "i", std::int64_t{i});
    // Four calls into two places push out the oldest, i of 0 and 1.
    EXPECT_EQ(analytics->DroppedCount(), 2u);
    sdk->Answer(DependencyStatus::Available);
    Frames(3);
    ASSERT_EQ(calls.size(), 4u);
    // Entries 0 and 1 are the user id and app_open, which go out ahead of the replay, so the held
    // calls begin at index 2.
    EXPECT_EQ(calls[2], "event e i=2i");
    EXPECT_EQ(calls[3], "event e i=3i");
}

TEST_F(AnalyticsFixture, TheAnonymousIdIsMadeOnceAndKept) {
    Make();
    const std::string id = analytics->persistantUserId();
    EXPECT_TRUE(analytics->isFirstSession());
    ASSERT_EQ(id.size(), 36u);
    // The id has the usual UUID text layout of 8-4-4-4-12 lower-case hex digits: 32 digits and 4
    // dashes make 36 characters.
    for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[i], '-');
    for (char c : id) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;
    EXPECT_EQ(prefs.GetString(AnalyticsManager::kUserIdKey), id);

    World next;  // the next launch, on the same profile
    auto& dispatcher = next.CreateObject("Services").AddComponent<MainThreadDispatcher>();
    auto& again = next.CreateObject("Analytics").AddComponent<AnalyticsManager>();
    // No SDK and no frame are needed here, since the id is ready as soon as Configure returns.
    // Finding one already in the preferences is also what makes this a later session.
    again.Configure(nullptr, &dispatcher, &prefs, {});
    EXPECT_EQ(again.persistantUserId(), id);
    EXPECT_FALSE(again.isFirstSession());
}

TEST_F(AnalyticsFixture, AStoredIdThatIsNotTextIsReplaced) {
    // Must come before Make, because the id is settled while the manager is configured. The
    // integer is not taken as an id: a new one is made and overwrites it under the same key.
    prefs.SetInt(AnalyticsManager::kUserIdKey, 7);
    Make();
    EXPECT_EQ(analytics->persistantUserId().size(), 36u);
    EXPECT_EQ(prefs.GetString(AnalyticsManager::kUserIdKey), analytics->persistantUserId());
}

}  // namespace
}  // namespace hv::services
