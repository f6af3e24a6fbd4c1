/*
 * Connects the messaging SDK with the game: topic subscriptions, the device token and incoming
 * messages. Configure comes first, then Start, which goes on to SdkInitialised once analytics is
 * ready. The SDK's answers pass through PostToMain, so the manager's state is changed on the main
 * thread. An opened message that is meant for this build stores its url and quits the game, and
 * OnApplicationQuit then opens that url.
 */
#include "services/push/messaging_manager.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/preference_store.h"
#include "services/analytics/analytics_manager.h"
#include "services/dispatcher/main_thread_dispatcher.h"
#include "services/store/store_manager.h"

namespace hv::services {
namespace {

using messaging::TaskResult;

// Subscribed writes under this key and IsSubscribed reads it, so both must build it here.
std::string StateKey(std::string_view topic) {
    return std::string(MessagingManager::kStateKeyPrefix) + std::string(topic);
}

}  // namespace

// The flag is cleared first, so tasks still waiting in the dispatcher do nothing when they run.
// The SDK is then ended in the body, while the other members its callbacks use still exist.
MessagingManager::~MessagingManager() {
    *alive_ = false;
    sdk_.reset();  // joins the SDK's thread: no answer can land on a freed manager
}

// Takes ownership of the SDK only. The dispatcher, preferences and analytics are plain pointers
// that must outlive the manager, and each may be null, at the cost of the features that need it.
void MessagingManager::Configure(std::unique_ptr<messaging::MessagingSdk> sdk,
                                 MainThreadDispatcher* dispatcher, PreferenceStore* prefs,
                                 AnalyticsManager* analytics, Hooks hooks) {
    sdk_ = std::move(sdk);
    dispatcher_ = dispatcher;
    prefs_ = prefs;
    analytics_ = analytics;
    hooks_ = std::move(hooks);
    // Written only when the key is absent, so a value stored in an earlier run is kept.
    if (prefs_ != nullptr && !prefs_->HasKey(kMainStateKey)) {
        prefs_->SetInt(kMainStateKey, 1);
        prefs_->Save();
    }
}

void MessagingManager::Start() {
    if (sdk_ == nullptr || analytics_ == nullptr) {
        log::Info("Messaging: off for this run (no messaging SDK or no analytics)");
        return;
    }
    // Analytics may already be up, and waiting for its event would then risk waiting for good; the
    // event is used only when it is not ready yet.
    if (analytics_->IsInitialised()) {
        SdkInitialised();
        return;
    }
    initialised_ = Subscription<>(AnalyticsManager::onInitialised, [this] {
        initialised_.Reset();
        SdkInitialised();
    });
}

// Hands a task from the SDK's thread to the main thread, where the dispatcher runs it in a later
// update or in the drain under way. Without a dispatcher the task is dropped and not run on the
// calling thread.
void MessagingManager::PostToMain(std::function<void()> task) {
    if (dispatcher_ == nullptr) {
        log::Error("Messaging: no main-thread dispatcher; an SDK answer is lost");
        return;
    }
    // The task carries its own copy of alive_, so it can test the flag without touching a manager
    // that may be gone by then.
    dispatcher_->Enqueue([alive = alive_, task = std::move(task)] {
        if (*alive) task();
    });
}

void MessagingManager::SdkInitialised() {
    // Keeps a second call from setting the handlers and subscribing again.
    if (isListening_) return;
    isListening_ = true;
    // The handlers are set before the first subscription, so that whatever it brings in finds them
    // in place.
    sdk_->SetHandlers(
        [this](const std::string& token) { PostToMain([this, token] { TokenReceived(token); }); },
        [this](const messaging::PushMessage& message) {
            // The message is captured by value: the reference is only good during the SDK's call,
            // and the task runs after that.
            PostToMain([this, message] { MessageReceived(message); });
        });
    Subscribe(kRemoteConfigTopic);
}

void MessagingManager::Subscribe(const std::string& topic) {
    if (sdk_ == nullptr) return;
    // While analytics is not ready, the same call is handed over to be made again and this one
    // stops. The lambda copies the topic, since the caller's string may be gone by then. With no
    // analytics at all the request is dropped.
    if (analytics_ == nullptr || !analytics_->IsInitialisedOrQueue([this, topic] { Subscribe(topic); }))
        return;
    activeSubscribeTopic_ = topic;
    sdk_->Subscribe(topic, [this](const TaskResult& result) {
        PostToMain([this, result] { Subscribed(result, true); });
    });
}

void MessagingManager::Unsubscribe(const std::string& topic) {
    if (sdk_ == nullptr) return;
    if (analytics_ == nullptr || !analytics_->IsInitialisedOrQueue([this, topic] { Unsubscribe(topic); }))
        return;
    // Held apart from the subscribe topic, so one request of each kind can be under way without
    // mixing up their names.
    activeUnsubscribeTopic_ = topic;
    sdk_->Unsubscribe(topic, [this](const TaskResult& result) {
        PostToMain([this, result] { Subscribed(result, false); });
    });
}

// Handles the answers to both kinds of request; the flag picks the topic, the stored value, the
// wording and the event.
void MessagingManager::Subscribed(const TaskResult& result, bool subscribe) {
    const std::string& topic = subscribe ? activeSubscribeTopic_ : activeUnsubscribeTopic_;
    if (result.outcome == TaskResult::Outcome::Completed) {
        // Stored before the event is raised, so a listener that asks IsSubscribed already gets the
        // new state.
        if (prefs_ != nullptr) {
            prefs_->SetInt(StateKey(topic), subscribe ? 1 : 0);
            prefs_->Save();
        }
        log::Info("{} topic: {}", subscribe ? "Subscribed to" : "Unsubscribed from", topic);
        (subscribe ? onSubscribeActionComplete : onUnsubscribeActionComplete).Raise();
        return;
    }
    // The stored state stays as it was.
    const std::string text = result.outcome == TaskResult::Outcome::Cancelled
                                 ? std::string("Cancelled")
                                 : "Failed with error: " + result.error;
    log::Error("Failed to {} topic: {} - Error: {}", subscribe ? "subscribe to" : "unsubscribe from", topic,
               text);
    if (analytics_ != nullptr) analytics_->LogError((subscribe ? "Subscribe - " : "Unsubscribe - ") + text);
    (subscribe ? onSubscribeActionFailed : onUnsubscribeActionFailed).Raise(text);
}

bool MessagingManager::IsSubscribed(std::string_view topic) const {
    const std::string key = StateKey(topic);
    // A topic with nothing stored counts as subscribed, as does every topic when there are no
    // preferences. A completed Unsubscribe stores 0, and only then does the answer turn to false;
    // a failed one changes nothing.
    if (prefs_ == nullptr || !prefs_->HasKey(key)) return true;
    return prefs_->GetInt(key, 1) == 1;
}

void MessagingManager::TokenReceived(const std::string& token) {
    registrationToken_ = token;
    // The token identifies the device to the messaging service: it stays out of the log.
    log::Info("Received messaging token! - ({} characters, not logged)", token.size());
}

void MessagingManager::MessageReceived(const messaging::PushMessage& message) {
    log::Info("Received message from {}", message.from);
    // The hook, when set, takes the place of the store detection.
    const BuildStore build =
        hooks_.buildStore ? hooks_.buildStore()
                          : BuildStore{StoreManager::GetActiveStore(), StoreManager::GetActivePortalStore()};
    switch (JudgeMessage(message, build)) {
        case MessageVerdict::NotOpened:
            log::Info("Message wasn't opened via system tray.. ignoring");
            return;
        case MessageVerdict::OtherStore:
            log::Info("Message was opened via system tray!");
            log::Info("Message not targetting this store, ignoring..");
            return;
        case MessageVerdict::OtherPortalStore:
            log::Info("Message was opened via system tray!");
            log::Info("Message not targetting this udp store, ignoring..");
            return;
        case MessageVerdict::ForThisBuild:
            log::Info("Message was opened via system tray!");
            break;
    }
    log::Info("Message was targetting this app store!");
    const auto url = message.data.find("url");
    // Without a url there is nothing to open, so the data goes to the log and the game carries on.
    if (url == message.data.end()) {
        log::Info("Message didn't have url data set!");
        log::Info("Dumping the data dictionary:");
        for (const auto& [key, value] : message.data) log::Info("Data dump: KEY[{}] VALUE[{}]", key, value);
        return;
    }
    // A link the opener would refuse (javascript:, file:, shell characters, a huge one) must not close
    // the game for nothing: it is refused here, logged, and the game goes on.
    if (const UrlOpener* opener = UrlOpener::Instance();
        opener != nullptr && !opener->IsAllowedUrl(url->second)) {
        // Only the first 120 characters are logged, as a refused url can be very long; substr
        // copes with shorter ones.
        log::Error("Message url refused: only https and store addresses are opened (\"{}\")",
                   url->second.substr(0, 120));
        return;
    }
    if (hooks_.showClickLock)
        hooks_.showClickLock(kClickLockText);
    else
        log::Info("{} (no click lock in this run)", kClickLockText);
    // The url and the flag are set before quitting, because OnApplicationQuit reads both; a quit
    // handled at once would otherwise find nothing to open.
    pendingURL_ = url->second;
    log::Info("Message opening url: {}", pendingURL_);
    opensPendingUrlOnQuit_ = true;
    if (hooks_.quit)
        hooks_.quit();
    else
        Application::Quit();
}

void MessagingManager::OnApplicationQuit() {
    // An ordinary quit leaves the flag false and opens no link. Clearing it before the call means
    // a repeated quit notice does not open the link twice.
    if (!opensPendingUrlOnQuit_) return;
    opensPendingUrlOnQuit_ = false;
    OpenPendingURL();
}

// Does not clear the stored url, so opening it just once rests on the flag in OnApplicationQuit.
void MessagingManager::OpenPendingURL() {
    if (pendingURL_.empty()) return;
    UrlOpener* opener = UrlOpener::Instance();
    if (opener == nullptr) {
        log::Error("Messaging: nothing opens links in this run; {} is not opened", pendingURL_);
        return;
    }
    // The opener refuses (and logs) anything but an https or store address.
    opener->OpenUrl(pendingURL_);
}

}  // namespace hv::services
