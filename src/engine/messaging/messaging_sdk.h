#pragma once

#include <functional>
#include <map>
#include <string>

namespace hv::messaging {

// One push message as the messaging SDK hands it over.
struct PushMessage {
    std::string from;  // the sender, for the log
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;  // "store", "udp_store", "url" and whatever else it carries
    bool notificationOpened = false;          // the player opened it from the system's notification tray
};

// How an asynchronous subscribe or unsubscribe ended.
struct TaskResult {
    enum class Outcome { Completed, Faulted, Cancelled };
    Outcome outcome = Outcome::Completed;
    std::string error;  // the fault's text
};

// The push-messaging SDK the game's messaging manager talks to. Calls come from the main thread and
// return at once; every answer (token, message, task completion) arrives on the SDK's own thread.
class MessagingSdk {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;
    using TaskHandler = std::function<void(const TaskResult& result)>;

    virtual ~MessagingSdk() = default;

    // From now on the device's registration token (at once if it is known, and again whenever it
    // changes) and incoming messages go to these handlers.
    virtual void SetHandlers(TokenHandler tokenReceived, MessageHandler messageReceived) = 0;
    virtual void Subscribe(const std::string& topic, TaskHandler done) = 0;
    virtual void Unsubscribe(const std::string& topic, TaskHandler done) = 0;
};

}  // namespace hv::messaging
