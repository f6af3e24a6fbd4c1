#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/messaging/messaging_sdk.h"
#include "services/push/message_targeting.h"

namespace hv {
class MainThreadDispatcher;
class PreferenceStore;
}  // namespace hv

namespace hv::services {

class AnalyticsManager;

// The game's push messaging. Once analytics says the SDK family is usable it listens for the device's
// registration token and for messages, and subscribes to "REMOTE_CONFIG" (every launch). Subscription
// state per topic is kept in the preferences. A message the player opened from the notification tray,
// meant for this build's store and carrying a link, puts up the click lock "Launching App Store" and
// quits the game; the link opens (through the one UrlOpener, which refuses anything but https and store
// addresses) as the game quits. Every SDK answer reaches the manager through the main-thread dispatcher.
class MessagingManager : public Component {
public:
    // Preference keys: stored, so byte for byte.
    static constexpr const char* kStateKeyPrefix = "firebase_messaging_state_";
    static constexpr const char* kMainStateKey = "firebase_messaging_state_main";
    static constexpr const char* kRemoteConfigTopic = "REMOTE_CONFIG";
    static constexpr const char* kClickLockText = "Launching App Store";

    // What the manager needs from layers above it, filled in by the scene assembly.
    struct Hooks {
        std::function<BuildStore()> buildStore;                 // empty: the World's store manager's
        std::function<void(const std::string&)> showClickLock;  // empty: the lock is only logged
        std::function<void()> quit;                             // empty: Application::Quit
    };

    // Right after AddComponent. The manager owns the SDK, so no answer arrives after it is gone.
    // `analytics` null or never usable: messaging stays off for the launch.
    void Configure(std::unique_ptr<messaging::MessagingSdk> sdk, MainThreadDispatcher* dispatcher,
                   PreferenceStore* prefs, AnalyticsManager* analytics, Hooks hooks);
    ~MessagingManager() override;

    void Start() override;
    void OnApplicationQuit() override;

    // Deferred (in the analytics queue) until the SDK is usable.
    void Subscribe(const std::string& topic);
    void Unsubscribe(const std::string& topic);
    // A topic never answered counts as subscribed.
    bool IsSubscribed(std::string_view topic) const;
    void OpenPendingURL();

    const std::string& registrationToken() const { return registrationToken_; }
    const std::string& activeSubscribeTopic() const { return activeSubscribeTopic_; }
    const std::string& activeUnsubscribeTopic() const { return activeUnsubscribeTopic_; }
    const std::string& pendingURL() const { return pendingURL_; }
    bool isListening() const { return isListening_; }

    // Main thread, after the SDK's answer.
    static inline Event<> onSubscribeActionComplete;
    static inline Event<std::string> onSubscribeActionFailed;
    static inline Event<> onUnsubscribeActionComplete;
    static inline Event<std::string> onUnsubscribeActionFailed;

private:
    void SdkInitialised();                                                 // main thread
    void PostToMain(std::function<void()> task);                           // any thread
    void Subscribed(const messaging::TaskResult& result, bool subscribe);  // main thread
    void TokenReceived(const std::string& token);                          // main thread
    void MessageReceived(const messaging::PushMessage& message);           // main thread

    std::unique_ptr<messaging::MessagingSdk> sdk_;
    MainThreadDispatcher* dispatcher_ = nullptr;
    PreferenceStore* prefs_ = nullptr;
    AnalyticsManager* analytics_ = nullptr;
    Hooks hooks_;

    std::string registrationToken_;
    std::string activeSubscribeTopic_;
    std::string activeUnsubscribeTopic_;
    std::string pendingURL_;
    bool isListening_ = false;
    bool opensPendingUrlOnQuit_ = false;
    Subscription<> initialised_;
    // Dispatcher tasks check this before touching the manager.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hv::services
