/*
 * Stands between the program and the analytics SDK, formatting calls and holding them back until
 * the SDK is ready. Start asks for a dependency check, whose answer is posted to the main thread,
 * where Initialised announces it and schedules the replay of waiting calls. Each logging method
 * passes through ReadyOrDefer, which either lets it go on or stores a closure that calls the same
 * method again later. Configure must come before Start, and Update must run each frame, or the
 * waiting calls are not replayed.
 */
#include "services/analytics/analytics_manager.h"

#include <cstdio>
#include <random>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "services/analytics/analytics_format.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::services {
namespace {

using analytics::DependencyStatus;
using analytics::Parameter;

// A random (version 4) GUID in its 36-character hyphenated lower-case form.
std::string NewGuid() {
    std::random_device device;
    // Two draws from the device fill the upper and lower halves of the 64-bit seed.
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uint64_t high = random();
    std::uint64_t low = random();
    // The version sits in the first digit of the third group, which is therefore 4; the variant
    // sets the top two bits of the fourth group, so that one starts with 8, 9, a or b.
    high = (high & ~0xF000ULL) | 0x4000ULL;            // version 4
    low = (low & ~(0xC0ULL << 56)) | (0x80ULL << 56);  // RFC 4122 variant
    // 36 characters and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(high >> 32),
                  static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFFF), static_cast<unsigned long long>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

const char* UnavailableLine(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::UnavailableDisabled:
            return "Google Play Services is disabled! Unable to initialise Firebase.";
        case DependencyStatus::UnavailableInvalid:
            return "Invalid Google Play Services setup! Unable to initialise Firebase.";
        case DependencyStatus::UnavailableMissing:
            return "Google Play Services not installed! Unable to initialise Firebase.";
        case DependencyStatus::UnavailablePermission:
            return "Google Play Services permission error! Unable to initialise Firebase.";
        case DependencyStatus::UnavailableUpdateRequired:
            return "Google Play Services update required! Unable to initialise Firebase.";
        case DependencyStatus::UnavailableUpdating:
            return "Google Play Services is currently updating! Unable to initialise Firebase.";
        default:
            return "Unknown Google Play Services error! Unable to initialise Firebase.";
    }
}

}  // namespace

// Static, so listeners are shared by all managers. The first is raised only after a successful
// check, the second also after a failed one.
Event<> AnalyticsManager::onInitialised;
Event<> AnalyticsManager::onInitialisationDone;

// The flag falls first: tasks already waiting in the dispatcher hold their own copy of alive_ and
// then do nothing when they run.
AnalyticsManager::~AnalyticsManager() {
    *alive_ = false;
    sdk_.reset();  // joins the SDK's thread: no answer can land on a freed manager
}

void AnalyticsManager::Configure(std::unique_ptr<analytics::AnalyticsSdk> sdk,
                                 MainThreadDispatcher* dispatcher, PreferenceStore* prefs, Options options) {
    sdk_ = std::move(sdk);
    dispatcher_ = dispatcher;
    prefs_ = prefs;
    options_ = options;
    // ReadyOrDefer removes the oldest entry once the limit is reached; with a limit of 0 it would
    // pop from an empty queue.
    if (options_.deferralQueueLimit == 0) options_.deferralQueueLimit = 1;
    LoadOrCreateUserId();
}

// Needs prefs_ to be set already. Without a store the id lasts only as long as this manager, and
// the session counts as a first one.
void AnalyticsManager::LoadOrCreateUserId() {
    const bool stored = prefs_ != nullptr && prefs_->HasKey(kUserIdKey);
    // The type is tested before the text is read, so a number stored under this key leads to a new
    // id.
    if (stored && prefs_->TypeOf(kUserIdKey) == PreferenceStore::Type::String &&
        !prefs_->GetString(kUserIdKey).empty()) {
        persistantUserId_ = prefs_->GetString(kUserIdKey);
        return;
    }
    // A stored id that is not text (or empty) cannot be sent; a new one replaces it, said so in the log.
    if (stored) log::Error("Preference \"{}\" does not hold an id; a new one replaces it", kUserIdKey);
    isFirstSession_ = true;
    persistantUserId_ = NewGuid();
    if (prefs_ != nullptr) {
        prefs_->SetString(kUserIdKey, persistantUserId_);
        // Written out at once, so that the id is not left waiting for a later save.
        prefs_->Save();
    }
}

void AnalyticsManager::Start() {
    if (sdk_ == nullptr) {
        log::Error("Failed to initialise firebase - no analytics SDK in this run");
        // Completion is announced even without an SDK, so start-up code waiting for
        // onInitialisationDone can go on.
        CallbackInitDone();
        return;
    }
    if (options_.debugMode) log::Info("Analytics: dependency check started");
    sdk_->CheckAndFixDependencies([this](DependencyStatus status) { OnCheckAnswered(status); });
}

// Carries work from an SDK callback to the main thread. Whether the manager still exists is tested
// when the task runs, not when it is queued, as it may be destroyed in between.
void AnalyticsManager::PostToMain(std::function<void()> task) {
    if (dispatcher_ == nullptr) {
        log::Error("Analytics: no main-thread dispatcher; an SDK answer is lost");
        return;
    }
    dispatcher_->Enqueue([alive = alive_, task = std::move(task)] {
        if (*alive) task();
    });
}

// Called from the SDK's answer, so state and events are left to posted tasks. On failure
// isInitialised_ stays false: later calls keep queueing up to the limit and are not sent.
void AnalyticsManager::OnCheckAnswered(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        log::Error("{}", UnavailableLine(status));
        CallbackInitDone();
        return;
    }
    // Posted ahead of Initialised: "done" means that the check has been answered, not that events
    // already flow.
    CallbackInitDone();
    PostToMain([this] { Initialised(); });
    sdk_->RequestInstallationId([this](const std::string& id) {
        // The id is captured by value because the reference belongs to the callback, which may
        // have returned by the time the task runs.
        PostToMain([this, id] {
            instanceId_ = id;
            log::Info("Firebase initialised successfully! Instance id: {}", id);
        });
    });
}

void AnalyticsManager::CallbackInitDone() {
    // The exchange tests and sets in one step, so even two threads arriving together post the
    // event once.
    if (hasInitCallbackBeenRan_.exchange(true)) return;
    PostToMain([] { onInitialisationDone.Raise(); });
}

void AnalyticsManager::Initialised() {
    isInitialised_ = true;
    if (options_.debugMode) log::Info("Firebase initialised, invoking queued functions..");
    // Listeners already see isInitialised_ set. Their calls go straight out if nothing waits, and
    // otherwise join the end of the queue.
    onInitialised.Raise();
    // The facade's own answer to start-up goes out at once, ahead of the calls that waited.
    replayingOne_ = true;
    SetUserId(persistantUserId_);
    LogEvent("app_open");
    replayingOne_ = false;
    // From here on new calls queue up even if the queue is empty, until ReplayQueue clears the
    // flag.
    hasReplayScheduled_ = true;
    // Initialised in frame 100, the queue is replayed by the first Update in frame 101 or later.
    replayFromFrame_ = world().time().frameCount + 1;
}

void AnalyticsManager::Update() {
    if (sdk_ != nullptr) sdk_->AdvanceClock(world().time().unscaledTime);
    if (hasReplayScheduled_ && world().time().frameCount >= replayFromFrame_) ReplayQueue();
}

void AnalyticsManager::ReplayQueue() {
    // Oldest first; calls queued while it runs are run too.
    while (!functionQueue_.empty()) {
        // Moved out and popped before it runs, so the closure being executed does not live in a
        // queue that might change under it.
        std::function<void()> call = std::move(functionQueue_.front());
        functionQueue_.pop_front();
        // The closure calls its public method again, which asks ReadyOrDefer once more. Without
        // this flag it would be queued again behind itself and the loop would not end.
        replayingOne_ = true;
        call();
        replayingOne_ = false;
    }
    hasReplayScheduled_ = false;
}

// True tells the caller to send now; false means that repeat has been stored and the caller must
// return. Callers use sdk_ without a null check after true, since initialisation is reached only
// through an answer from the SDK.
bool AnalyticsManager::ReadyOrDefer(std::function<void()> repeat) {
    if (replayingOne_) return true;
    // Until the queue has replayed, new calls wait behind it so the service sees them in order.
    if (isInitialised_ && !hasReplayScheduled_ && functionQueue_.empty()) return true;
    // With a limit of 3 and a, b, c waiting, a new d pushes out a and leaves b, c, d.
    if (functionQueue_.size() >= options_.deferralQueueLimit) {
        functionQueue_.pop_front();
        ++dropped_;
        if (!hasLoggedDrop_) {
            hasLoggedDrop_ = true;
            log::Error(
                "Analytics is not available yet and {} calls wait for it; the oldest are dropped from now on "
                "(dropped calls are counted, this is logged once)",
                options_.deferralQueueLimit);
        }
    }
    functionQueue_.push_back(std::move(repeat));
    return false;
}

void AnalyticsManager::LogEvent(std::string_view eventName) {
    const std::string name = FixFormatting(eventName, FormatType::EventName);
    if (name.empty()) return;
    // The view's text may be gone by replay time, so the closure owns a copy. The reserved-name
    // check comes after this step and so reports a deferred name once, when it is due to be sent.
    if (!ReadyOrDefer([this, original = std::string(eventName)] { LogEvent(original); })) return;
    if (IsReservedName(name, options_.debugMode)) return;
    sdk_->LogEvent(name, {});
}

template <class Value>
void AnalyticsManager::LogOneParameter(std::string_view category, std::string_view label,
                                       const Value& value) {
    // Shared path of the three single-parameter overloads. An empty name or label drops the event
    // before it can take up a place in the queue.
    const std::string name = FixFormatting(category, FormatType::EventName);
    const std::string parameter = FixFormatting(label, FormatType::EventParameterName);
    if (name.empty() || parameter.empty()) return;
    Parameter sent{parameter, value};
    // Only text is formatted, and an empty text drops the whole event; numbers are sent as they
    // are, zero included.
    if constexpr (std::is_same_v<Value, std::string>) {
        sent.value = FixFormatting(value, FormatType::EventParameterValue);
        if (std::get<std::string>(sent.value).empty()) return;
    }
    // The queued call keeps the caller's own texts: it is normalised again when it replays.
    if (!ReadyOrDefer([this, c = std::string(category), l = std::string(label), value] {
            LogOneParameter(c, l, value);
        }))
        return;
    if (IsReservedName(name, options_.debugMode)) return;
    sdk_->LogEvent(name, {std::move(sent)});
}

void AnalyticsManager::LogEvent(std::string_view category, std::string_view label, std::string_view value) {
    // Converted to std::string so that the text branch is chosen and a deferred call owns its
    // value.
    LogOneParameter(category, label, std::string(value));
}

void AnalyticsManager::LogEvent(std::string_view category, std::string_view label, std::int64_t value) {
    LogOneParameter(category, label, value);
}

void AnalyticsManager::LogEvent(std::string_view category, std::string_view label, double value) {
    LogOneParameter(category, label, value);
}

// Only the category is formatted; the names and values in the list go out as given, and an empty
// list still sends the event.
void AnalyticsManager::LogEvent(std::string_view category, const std::vector<Parameter>& parameters) {
    const std::string name = FixFormatting(category, FormatType::EventName);
    if (name.empty()) return;
    if (!ReadyOrDefer([this, c = std::string(category), parameters] { LogEvent(c, parameters); })) return;
    if (IsReservedName(name, options_.debugMode)) return;
    sdk_->LogEvent(name, parameters);
}

// Sends and queues nothing; the arguments are ignored.
void AnalyticsManager::LogEventObsolete(std::string_view, std::string_view) {
    log::Error(
        "Obsolete! Firebase event logging requires an event category, an event name within category and a "
        "value "
        "within the event name!");
}

// The screen name travels as a parameter value of a fixed event but follows the event-name rules:
// "Main Menu" is sent as "main_menu".
void AnalyticsManager::LogScreen(std::string_view screenName) {
    const std::string screen = FixFormatting(screenName, FormatType::EventName);
    if (screen.empty()) return;
    if (!ReadyOrDefer([this, s = std::string(screenName)] { LogScreen(s); })) return;
    sdk_->LogEvent("screen_view", {Parameter{analytics::kScreenNameParameter, screen}});
}

// Messages are neither formatted nor cut here, and an empty one is passed on too.
void AnalyticsManager::LogError(std::string_view message) {
    if (!ReadyOrDefer([this, m = std::string(message)] { LogError(m); })) return;
    sdk_->LogCrashLine(std::string(message));
}

void AnalyticsManager::LogException(std::string_view message) {
    if (!ReadyOrDefer([this, m = std::string(message)] { LogException(m); })) return;
    sdk_->RecordNonFatal(std::string(message));
}

// Both parts must survive formatting. The pair goes out twice, as a user property and as a custom
// key, with the same shortened text.
void AnalyticsManager::SetUserProperty(std::string_view name, std::string_view value) {
    const std::string property = FixFormatting(name, FormatType::UserPropertyName);
    const std::string text = FixFormatting(value, FormatType::UserPropertyValue);
    if (property.empty() || text.empty()) return;
    if (!ReadyOrDefer([this, n = std::string(name), v = std::string(value)] { SetUserProperty(n, v); }))
        return;
    if (IsReservedName(property, options_.debugMode)) return;
    sdk_->SetUserProperty(property, text);
    sdk_->SetCustomKey(property, text);
}

// The id is sent unformatted, since changing its characters would make it differ from the stored
// one.
void AnalyticsManager::SetUserId(std::string_view userId) {
    if (userId.empty()) return;
    if (!ReadyOrDefer([this, id = std::string(userId)] { SetUserId(id); })) return;
    if (IsReservedName(userId, options_.debugMode)) return;
    sdk_->SetUserId(std::string(userId));
}

// Switches wait in the same queue as events and so keep their place: events logged before an early
// switch-off are still handed to the SDK ahead of it.
void AnalyticsManager::SetAnalyticsEnabled(bool enabled) {
    if (!ReadyOrDefer([this, enabled] { SetAnalyticsEnabled(enabled); })) return;
    sdk_->SetAnalyticsCollectionEnabled(enabled);
}

void AnalyticsManager::SetCrashlyticsEnabled(bool enabled) {
    if (!ReadyOrDefer([this, enabled] { SetCrashlyticsEnabled(enabled); })) return;
    sdk_->SetCrashCollectionEnabled(enabled);
}

}  // namespace hv::services
