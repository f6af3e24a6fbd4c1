#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/analytics_sdk.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace hv {
class MainThreadDispatcher;
class PreferenceStore;
}  // namespace hv

namespace hv::services {

// The game's analytics: starts the SDK once per launch, keeps the player's persistent anonymous id,
// and is the facade every other part of the game calls. Names and values are normalised to the
// service's limits, reserved names refused while debugging, and calls made before the SDK is usable
// wait in a queue that replays them, in order, once it is. A queue that never replays (the SDK never
// becomes usable) keeps only the newest `deferralQueueLimit` calls.
class AnalyticsManager : public Component {
public:
    struct Options {
        bool debugMode = false;
        std::size_t deferralQueueLimit = 1000;
    };

    // Preference key of the persistent id: stored, so byte for byte.
    static constexpr const char* kUserIdKey = "firebase_user_id";

    // Right after AddComponent: reads or makes the persistent id. The manager owns the SDK, so no SDK answer
    // can arrive after it is gone. `sdk` null: analytics is off and every call waits in the (bounded) queue.
    void Configure(std::unique_ptr<analytics::AnalyticsSdk> sdk, MainThreadDispatcher* dispatcher,
                   PreferenceStore* prefs, Options options);
    ~AnalyticsManager() override;

    void Start() override;
    void Update() override;

    // The facade.
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view category, std::string_view label, std::string_view value);
    void LogEvent(std::string_view category, std::string_view label, std::int64_t value);
    void LogEvent(std::string_view category, std::string_view label, double value);
    void LogEvent(std::string_view category, const std::vector<analytics::Parameter>& parameters);
    // The old two-text form carries no parameter name: it never reaches the service.
    void LogEventObsolete(std::string_view category, std::string_view value);
    void LogScreen(std::string_view screenName);
    void LogError(std::string_view message);
    void LogException(std::string_view message);
    void SetUserProperty(std::string_view name, std::string_view value);
    void SetUserId(std::string_view userId);
    void SetAnalyticsEnabled(bool enabled);
    void SetCrashlyticsEnabled(bool enabled);

    bool IsInitialised() const { return isInitialised_; }
    // For the SDK's siblings (push messaging): true when the SDK is usable and the call may go on now;
    // otherwise `repeat` waits in the facade's queue and replays, in order, once it is.
    bool IsInitialisedOrQueue(std::function<void()> repeat) { return ReadyOrDefer(std::move(repeat)); }
    bool debugMode() const { return options_.debugMode; }
    const std::string& persistantUserId() const { return persistantUserId_; }
    bool isFirstSession() const { return isFirstSession_; }
    const std::string& instanceId() const { return instanceId_; }
    analytics::AnalyticsSdk* Sdk() const { return sdk_.get(); }
    std::size_t QueuedCount() const { return functionQueue_.size(); }
    std::uint64_t DroppedCount() const { return dropped_; }

    // The SDK became usable (main thread); start-up finished, usable or not (once).
    static Event<> onInitialised;
    static Event<> onInitialisationDone;

private:
    // True when the call may go on now; otherwise `repeat` waits in the queue.
    void LoadOrCreateUserId();
    bool ReadyOrDefer(std::function<void()> repeat);
    // The one body of the three one-parameter LogEvent forms (text, whole number, real number).
    template <class Value>
    void LogOneParameter(std::string_view category, std::string_view label, const Value& value);
    void OnCheckAnswered(analytics::DependencyStatus status);  // SDK thread
    void CallbackInitDone();                                   // SDK thread
    void PostToMain(std::function<void()> task);               // any thread
    void Initialised();                                        // main thread
    void ReplayQueue();                                        // main thread

    std::unique_ptr<analytics::AnalyticsSdk> sdk_;
    MainThreadDispatcher* dispatcher_ = nullptr;
    PreferenceStore* prefs_ = nullptr;
    Options options_;

    std::string persistantUserId_;
    bool isFirstSession_ = false;
    bool isInitialised_ = false;  // main thread only: set when the SDK's answer reaches it
    std::atomic<bool> hasInitCallbackBeenRan_{false};
    std::string instanceId_;
    // Dispatcher tasks outlive nothing: they check this before touching the manager.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::deque<std::function<void()>> functionQueue_;
    std::uint64_t dropped_ = 0;
    bool hasLoggedDrop_ = false;
    bool replayingOne_ = false;  // a queued call (or start-up's own) is running: it goes through
    bool hasReplayScheduled_ = false;
    std::uint64_t replayFromFrame_ = 0;
};

}  // namespace hv::services
