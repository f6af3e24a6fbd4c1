/*
 * Checks the simulated messaging SDK through a real folder on disk. PushInbox::Drop puts a message
 * into the inbox under the data folder, the SDK picks it up on its own thread, and the handlers
 * set in Listen append it to a Received that the test waits on. Handlers and waits share one mutex
 * and one condition variable. The registration token and the subscription answer arrive in the
 * same asynchronous way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/messaging/push_inbox.h"
#include "engine/messaging/simulated_messaging_sdk.h"
#include "support/temp_dir.h"

namespace hv::messaging {
namespace {

using namespace std::chrono_literals;

// What the SDK's thread handed over, waited for with a generous bound (no timing is asserted).
struct Received {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PushMessage> messages;
    std::vector<std::string> tokens;

    // Returns false if ten seconds pass without the condition coming true. The predicate runs with
    // the mutex held, so it can read the lists directly but must not lock the mutex again.
    template <class Pred>
    bool WaitFor(Pred pred) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return pred(); });
    }
};

struct MessagingSdkFixture : ::testing::Test {
    // Must stay above dataDir, which is built from it.
    hv::test::TempDir scratch{"push"};
    std::filesystem::path dataDir = scratch / "data";  // not there yet: the service makes it
    Received received;

    // The handlers capture the fixture, so the SDK must not outlive it; each test keeps the
    // pointer in a local variable, which goes first. Every handler appends under the lock and then
    // wakes the waiting test.
    std::unique_ptr<SimulatedMessagingSdk> Listen() {
        auto sdk = std::make_unique<SimulatedMessagingSdk>(dataDir, 5ms);
        sdk->SetHandlers(
            [this](const std::string& token) {
                std::lock_guard lock(received.mutex);
                received.tokens.push_back(token);
                received.changed.notify_all();
            },
            [this](const PushMessage& message) {
                std::lock_guard lock(received.mutex);
                received.messages.push_back(message);
                received.changed.notify_all();
            });
        return sdk;
    }
};

TEST_F(MessagingSdkFixture, PicksUpDroppedMessagesInOrderAndEmptiesTheInbox) {
    auto sdk = Listen();
    PushMessage first;
    first.from = "test";
    first.title = "New trucks";
    first.body = "Come and see";
    first.notificationOpened = true;
    first.data = {{"url", "https://example.org/x"}, {"store", "all"}};
    // Starts as a copy, so the changed title and flag show that each message keeps its own values.
    PushMessage second = first;
    second.title = "Second";
    second.notificationOpened = false;
    std::string error;
    ASSERT_TRUE(PushInbox::Drop(dataDir, first, error)) << error;
    ASSERT_TRUE(PushInbox::Drop(dataDir, second, error)) << error;

    ASSERT_TRUE(received.WaitFor([&] { return received.messages.size() == 2; }));
    EXPECT_EQ(received.messages[0].title, "New trucks");
    EXPECT_EQ(received.messages[0].body, "Come and see");
    EXPECT_TRUE(received.messages[0].notificationOpened);
    EXPECT_EQ(received.messages[0].data, first.data);
    EXPECT_EQ(received.messages[1].title, "Second");
    EXPECT_FALSE(received.messages[1].notificationOpened);
    sdk.reset();
    // A delivered message leaves no file behind.
    EXPECT_TRUE(std::filesystem::is_empty(PushInbox::Folder(dataDir)));
}

// A file that is not a message (or one being written under its hidden name) is never delivered; a bad
// one is moved aside whole, not deleted.
TEST_F(MessagingSdkFixture, MovesBadFilesAsideAndIgnoresHiddenOnes) {
    std::filesystem::create_directories(PushInbox::Folder(dataDir));
    // Three ways to be bad: JSON that is cut off, JSON that parses but has a number where the data
    // needs text, and a file one byte over the size limit. All are in place before the SDK starts.
    std::ofstream(PushInbox::Folder(dataDir) / "a-broken.json") << "{\"title\": 3";
    std::ofstream(PushInbox::Folder(dataDir) / "b-wrong.json") << R"({"title": "x", "data": {"url": 5}})";
    std::ofstream(PushInbox::Folder(dataDir) / "c-huge.json")
        << std::string(PushInbox::kMaxMessageBytes + 1, ' ');
    std::ofstream(PushInbox::Folder(dataDir) / ".d-half-written.tmp") << "{";
    auto sdk = Listen();
    PushMessage good;
    good.title = "after the bad ones";
    std::string error;
    ASSERT_TRUE(PushInbox::Drop(dataDir, good, error)) << error;

    ASSERT_TRUE(received.WaitFor([&] { return !received.messages.empty(); }));
    sdk.reset();
    // The wait above is content with one message or more; the exact count shows that none of the
    // bad files was delivered as well.
    ASSERT_EQ(received.messages.size(), 1u);
    EXPECT_EQ(received.messages[0].title, "after the bad ones");
    for (const char* name : {"a-broken.json", "b-wrong.json", "c-huge.json"})
        EXPECT_TRUE(std::filesystem::exists(PushInbox::RejectedFolder(dataDir) / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(PushInbox::Folder(dataDir) / ".d-half-written.tmp"));
}

TEST_F(MessagingSdkFixture, KeepsOneRegistrationTokenPerDataFolderAndAnswersSubscriptions) {
    std::string firstToken;
    {
        auto sdk = Listen();
        ASSERT_TRUE(received.WaitFor([&] { return received.tokens.size() == 1; }));
        firstToken = received.tokens[0];
        bool subscribed = false;
        // The answer comes through a callback, which sets the flag under the same mutex that
        // WaitFor holds while reading it.
        sdk->Subscribe("REMOTE_CONFIG", [&](const TaskResult& result) {
            std::lock_guard lock(received.mutex);
            subscribed = result.outcome == TaskResult::Outcome::Completed;
            received.changed.notify_all();
        });
        EXPECT_TRUE(received.WaitFor([&] { return subscribed; }));
    }
    EXPECT_EQ(firstToken.size(), 64u);
    // The first SDK was destroyed at the end of the block, so an equal token shows that it belongs
    // to the data folder and not to one instance. The received list spans both, which makes the
    // second token entry 1.
    auto again = Listen();
    ASSERT_TRUE(received.WaitFor([&] { return received.tokens.size() == 2; }));
    EXPECT_EQ(received.tokens[1], firstToken);
}

}  // namespace
}  // namespace hv::messaging
