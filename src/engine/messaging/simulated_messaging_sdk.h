#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/messaging/messaging_sdk.h"

namespace hv::messaging {

// The desktop's stand-in for the hosted push-messaging SDK: nothing is contacted. Its thread watches the
// data folder's push inbox (see PushInbox) on the wall clock, a few times a second, hands each message
// file to the message handler in name order and removes it; a file that is not a message is logged and
// moved to the rejected folder. The registration token is made once per data folder and kept there.
// Topic subscriptions always succeed, on the SDK's thread.
class SimulatedMessagingSdk : public MessagingSdk {
public:
    static constexpr std::chrono::milliseconds kDefaultPollInterval{200};

    explicit SimulatedMessagingSdk(std::filesystem::path dataDir,
                                   std::chrono::milliseconds pollInterval = kDefaultPollInterval);
    ~SimulatedMessagingSdk() override;
    SimulatedMessagingSdk(const SimulatedMessagingSdk&) = delete;
    SimulatedMessagingSdk& operator=(const SimulatedMessagingSdk&) = delete;

    void SetHandlers(TokenHandler tokenReceived, MessageHandler messageReceived) override;
    void Subscribe(const std::string& topic, TaskHandler done) override;
    void Unsubscribe(const std::string& topic, TaskHandler done) override;

    const std::filesystem::path& InboxFolder() const { return inbox_; }

private:
    void Run();
    void PollInbox(const MessageHandler& handler);
    void Post(std::function<void()> job);
    std::string LoadOrMakeToken();

    std::filesystem::path dataDir_;
    std::filesystem::path inbox_;
    std::chrono::milliseconds pollInterval_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    TokenHandler tokenHandler_;
    MessageHandler messageHandler_;
    bool stop_ = false;
    std::set<std::filesystem::path> refused_;  // bad files that could not be moved aside (SDK thread only)
    std::thread thread_;                       // last: started once everything above exists
};

}  // namespace hv::messaging
