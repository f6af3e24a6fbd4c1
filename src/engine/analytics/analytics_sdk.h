#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace hv::analytics {

// What the SDK's dependency check answers. Anything but Available leaves analytics off for the launch.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// One event parameter: text, a 64-bit integer or a double, as the service stores them.
struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

// The name of the SDK's standard screen-name parameter of "screen_view".
inline constexpr const char* kScreenNameParameter = "screen_name";

// The analytics and crash-reporting SDK the game's analytics facade talks to. Calls come from the main
// thread and must return at once; the two answers arrive on the SDK's own thread.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    // Starts the dependency check; `answer` runs once on the SDK's thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
    // Asks for the installation id; `answer` runs on the SDK's thread.
    virtual void RequestInstallationId(std::function<void(std::string)> answer) = 0;

    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // The crash reporter's side: a log line, a non-fatal error, a custom key.
    virtual void LogCrashLine(const std::string& message) = 0;
    virtual void RecordNonFatal(const std::string& message) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetCrashCollectionEnabled(bool enabled) = 0;

    // Each frame, the seconds of real time since the game started. A hosted SDK runs on its own clock
    // and ignores it; the simulated one answers by it, so a headless run on a fixed clock repeats.
    virtual void AdvanceClock(double /*seconds*/) {}
};

}  // namespace hv::analytics
