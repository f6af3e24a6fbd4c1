/*
 * Drives a MessagingManager inside a small world, with fakes for the analytics and messaging SDKs.
 * Topic calls wait until analytics reports itself available; then they reach the messaging fake,
 * which records them and holds their answers. AnswerPending gives those answers from another
 * thread, and the next world frame lets the manager act on them. A tray-opened link takes a longer
 * path: it is kept as the pending URL, the quit hook runs, and the opener gets it when the world
 * sends the quit.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/desktop_url_opener.h"
#include "engine/prefs/memory_preference_store.h"
#include "services/analytics/analytics_manager.h"
#include "services/dispatcher/main_thread_dispatcher.h"
#include "services/push/messaging_manager.h"

namespace hv::services {
namespace {

using messaging::PushMessage;
using messaging::TaskResult;

// Analytics that becomes usable when the test says so; crash-log errors are kept.
class FakeAnalyticsSdk : public analytics::AnalyticsSdk {
public:
    // Kept instead of answered, so the test picks the moment analytics becomes usable. It is empty
    // until the dependency check has been requested, and calling it then would throw.
    std::function<void(analytics::DependencyStatus)> check;
    std::vector<std::string> errors;
    void CheckAndFixDependencies(std::function<void(analytics::DependencyStatus)> answer) override {
        check = std::move(answer);
    }
    void RequestInstallationId(std::function<void(std::string)>) override {}
    void LogEvent(const std::string&, const std::vector<analytics::Parameter>&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void LogCrashLine(const std::string& message) override { errors.push_back(message); }
    void RecordNonFatal(const std::string&) override {}
    void SetCustomKey(const std::string&, const std::string&) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetCrashCollectionEnabled(bool) override {}
};

// Answers from a thread of its own, as the real SDK does, with what the test asks for.
class FakeMessagingSdk : public messaging::MessagingSdk {
public:
    TokenHandler token;
    MessageHandler message;
    std::vector<std::string> requests;
    // Copied into the queue as each request is made, so changing it later leaves requests already
    // waiting with their old result.
    TaskResult nextResult;

    void SetHandlers(TokenHandler t, MessageHandler m) override {
        token = std::move(t);
        message = std::move(m);
    }
    void Subscribe(const std::string& topic, TaskHandler done) override {
        Answer("subscribe " + topic, done);
    }
    void Unsubscribe(const std::string& topic, TaskHandler done) override {
        Answer("unsubscribe " + topic, done);
    }
    // Needs SetHandlers to have run. The join keeps m alive for the thread and means the handler
    // has returned by the time the test goes on, though the manager acts on the message only in a
    // later frame.
    void Deliver(const PushMessage& m) {
        std::thread([&] { message(m); }).join();
    }

    // The answers of the requests made so far, from the SDK's thread (never inside the request: the
    // dispatcher may be draining then).
    void AnswerPending() {
        std::vector<std::pair<TaskHandler, TaskResult>> due;
        // Emptying pending_ first means a request made from inside a handler goes into a fresh
        // list and waits for the next call, instead of growing the vector being walked.
        due.swap(pending_);
        std::thread([&] {
            for (auto& [done, result] : due) done(result);
        }).join();
    }

private:
    // Only records and queues: done is not called here. Subscribe("sales") leaves the line
    // "subscribe sales" and one entry in pending_.
    void Answer(std::string request, const TaskHandler& done) {
        requests.push_back(std::move(request));
        pending_.emplace_back(done, nextResult);
    }
    std::vector<std::pair<TaskHandler, TaskResult>> pending_;
};

struct MessagingFixture : ::testing::Test {
    World world;
    MemoryPreferenceStore prefs;
    FakeAnalyticsSdk* analyticsSdk = nullptr;
    FakeMessagingSdk* sdk = nullptr;
    AnalyticsManager* analytics = nullptr;
    MessagingManager* messaging = nullptr;
    std::vector<std::string> locks;
    int quits = 0;
    std::vector<std::string> opened;
    DesktopUrlOpener opener{true};
    // Declared after opener, whose address it holds, so it is destroyed first.
    ScopedInstance<UrlOpener> openerScope{&opener};

    void SetUp() override {
        // Records the link and reports success instead of launching anything, so opened lists just
        // the links that got as far as a launch.
        opener.Launch = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        GameObject& host = world.CreateObject("Services");
        auto& dispatcher = host.AddComponent<MainThreadDispatcher>();
        auto fakeAnalytics = std::make_unique<FakeAnalyticsSdk>();
        // The raw pointer has to be taken before the move into Configure, which leaves the
        // unique_ptr null. From then on the fixture only borrows the fake; the same goes for sdk
        // below.
        analyticsSdk = fakeAnalytics.get();
        analytics = &host.AddComponent<AnalyticsManager>();
        analytics->Configure(std::move(fakeAnalytics), &dispatcher, &prefs, {});
        auto fake = std::make_unique<FakeMessagingSdk>();
        sdk = fake.get();
        MessagingManager::Hooks hooks;
        hooks.showClickLock = [this](const std::string& text) { locks.push_back(text); };
        // Only counts. The world keeps running after a quit request, so a test that wants the quit
        // itself must call SendApplicationQuit.
        hooks.quit = [this] { ++quits; };
        messaging = &host.AddComponent<MessagingManager>();
        messaging->Configure(std::move(fake), &dispatcher, &prefs, analytics, std::move(hooks));
        world.Frame(0.016);
    }
    // Answers the dependency check from another thread, then runs enough frames for the answer to
    // reach the main thread, the waiting calls to be replayed and their own answers to be handled.
    void MakeAnalyticsUsable() {
        std::thread([&] { analyticsSdk->check(analytics::DependencyStatus::Available); }).join();
        Frames(3);
    }
    // Answers come before each frame, so a request made between calls is answered and handled
    // within Frames(1). One made during a frame gets its answer only on the next turn of the loop.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            sdk->AnswerPending();
            world.Frame(0.016);
        }
    }
    PushMessage Opened(std::map<std::string, std::string> data) {
        PushMessage m;
        m.from = "test";
        m.notificationOpened = true;
        m.data = std::move(data);
        return m;
    }
};

TEST_F(MessagingFixture, WaitsForAnalyticsThenSubscribesAndKeepsTheTopicState) {
    EXPECT_EQ(prefs.GetInt(MessagingManager::kMainStateKey, -1), 1);
    messaging->Unsubscribe("news");  // before the SDK is usable: waits in the analytics queue
    Frames(2);
    EXPECT_TRUE(sdk->requests.empty());
    EXPECT_TRUE(messaging->IsSubscribed("news")) << "a topic never answered counts as subscribed";

    MakeAnalyticsUsable();
    EXPECT_TRUE(messaging->isListening());
    // The call that waited goes first, in the order the facade replays its queue.
    EXPECT_EQ(sdk->requests, (std::vector<std::string>{"unsubscribe news", "subscribe REMOTE_CONFIG"}));
    EXPECT_EQ(prefs.GetInt("firebase_messaging_state_REMOTE_CONFIG", -1), 1);
    EXPECT_FALSE(messaging->IsSubscribed("news"));

    std::thread([&] { sdk->token("secret-token"); }).join();
    EXPECT_TRUE(messaging->registrationToken().empty()) << "SDK answers wait for the main thread";
    Frames(1);
    EXPECT_EQ(messaging->registrationToken(), "secret-token");
}

TEST_F(MessagingFixture, AFailedSubscriptionLeavesTheStoredStateAndReachesTheCrashLog) {
    MakeAnalyticsUsable();
    int failures = 0;
    std::string failure;
    // Declared after the two locals its lambda captures by reference, so it stops listening before
    // they go out of scope.
    Subscription<std::string> watch(MessagingManager::onSubscribeActionFailed, [&](std::string text) {
        ++failures;
        failure = text;
    });
    // Each request takes the result set just before it: "sales" is faulted, the unsubscribe
    // cancelled. Running a frame after each keeps the two answers, and so the two crash-log lines,
    // in a fixed order.
    sdk->nextResult = {TaskResult::Outcome::Faulted, "no network"};
    messaging->Subscribe("sales");
    Frames(1);
    sdk->nextResult = {TaskResult::Outcome::Cancelled, ""};
    messaging->Unsubscribe("REMOTE_CONFIG");
    Frames(1);
    // Still 1 after both answers, so the cancelled unsubscribe did not raise this event. The event
    // carries the bare text, while the crash log puts "Subscribe - " in front of it.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(failure, "Failed with error: no network");
    // Checks for the key itself, since a stored 0 would also mean the failure had written
    // something.
    EXPECT_FALSE(prefs.HasKey("firebase_messaging_state_sales"));
    EXPECT_EQ(prefs.GetInt("firebase_messaging_state_REMOTE_CONFIG", -1), 1) << "a cancelled unsubscribe";
    Frames(2);  // the facade's replay frame
    EXPECT_EQ(analyticsSdk->errors, (std::vector<std::string>{"Subscribe - Failed with error: no network",
                                                              "Unsubscribe - Cancelled"}));
}

TEST_F(MessagingFixture, ATrayOpenedLinkLocksQuitsAndOpensTheLinkAsTheGameQuits) {
    MakeAnalyticsUsable();
    sdk->Deliver(Opened({{"store", "ALL"}, {"url", "https://example.org/x"}}));
    EXPECT_EQ(quits, 0) << "handled on the main thread, not the SDK's";
    Frames(1);
    EXPECT_EQ(locks, std::vector<std::string>{"Launching App Store"});
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(messaging->pendingURL(), "https://example.org/x");
    EXPECT_TRUE(opened.empty()) << "the link opens as the game quits";
    world.SendApplicationQuit();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/x"});
}

// A link the opener would refuse must not close the game for nothing; messages for other builds, or
// not opened by the player, change nothing.
TEST_F(MessagingFixture, IgnoresRefusedLinksAndMessagesNotForThisBuild) {
    MakeAnalyticsUsable();
    // The first two links have a scheme that is refused. The third is https, so it shows that the
    // rest of the address is examined as well.
    for (const std::string url : {"javascript:alert(1)", "file:///etc/passwd", "https://a.example/$(reboot)"})
        sdk->Deliver(Opened({{"url", url}}));
    sdk->Deliver(Opened({{"store", "AmazonAppStore"}, {"url", "https://example.org/a"}}));
    PushMessage unopened = Opened({{"url", "https://example.org/b"}});
    unopened.notificationOpened = false;
    sdk->Deliver(unopened);
    sdk->Deliver(Opened({{"store", "all"}}));  // no link: only its data is logged
    Frames(2);
    EXPECT_TRUE(locks.empty());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(messaging->pendingURL().empty());
    // Sent even though no quit was asked for, so a link that had been kept by mistake would show
    // up in opened.
    world.SendApplicationQuit();
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace hv::services
