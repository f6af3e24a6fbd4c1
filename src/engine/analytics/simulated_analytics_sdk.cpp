/*
 * Stands in for the analytics service by turning calls into rows of a local file. Records pass
 * through recorder_, which writes them on its own thread, while the dependency check and the
 * installation id are answered through worker_ after their configured delays. Two independent
 * flags decide what is kept: one covers events and user properties, the other crash lines,
 * non-fatal errors and custom keys.
 */
#include "engine/analytics/simulated_analytics_sdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace hv::analytics {
namespace {

std::string ParametersJson(const std::vector<Parameter>& parameters) {
    // Starts as an explicit object because a default json value is null: an event without
    // parameters is stored as {} and not as null.
    nlohmann::json object = nlohmann::json::object();
    // Visiting keeps the stored type, so level 3 and mode "easy" become {"level":3,"mode":"easy"}.
    // When a name occurs twice, the later value wins. Text must be valid UTF-8, or dump throws.
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
    return object.dump();
}

std::string Text(const char* key, const std::string& value) {
    // The inner braces form a key and value pair, which the library turns into an object with one
    // member; dump escapes quotes in the value.
    return nlohmann::json{{key, value}}.dump();
}

}  // namespace

SimulatedAnalyticsSdk::SimulatedAnalyticsSdk(const AnalyticsSettings& settings,
                                             const std::filesystem::path& dataDir)
    : settings_(settings), recorder_(dataDir / AnalyticsRecorder::kFileName) {}

SimulatedAnalyticsSdk::~SimulatedAnalyticsSdk() = default;

std::string SimulatedAnalyticsSdk::Describe() const {
    // std::to_string prints six decimals, so a delay of 0.5 reads as 0.500000.
    return "simulated analytics (recorded to " + recorder_.File().string() + "; dependency check answers \"" +
           DependencyStatusName(settings_.status) + "\" after " +
           std::to_string(settings_.availableAfterSeconds) + " s)";
}

void SimulatedAnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) {
    // Copied to a local so that the posted answer captures the value and not this object.
    const DependencyStatus status = settings_.status;
    worker_.Post(settings_.availableAfterSeconds, [answer = std::move(answer), status] { answer(status); });
}

void SimulatedAnalyticsSdk::RequestInstallationId(std::function<void(std::string)> answer) {
    // A fixed id per data folder would need storage of its own; the simulated one is per launch.
    worker_.Post(settings_.installationIdAfterSeconds,
                 [answer = std::move(answer)] { answer("desktop-simulated-installation"); });
}

void SimulatedAnalyticsSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // Events logged while collection is off are discarded, not held, so switching it on again does
    // not bring them back.
    if (analyticsEnabled_) recorder_.Append("event", name, ParametersJson(parameters));
}

void SimulatedAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    if (analyticsEnabled_) recorder_.Append("user_property", name, Text("value", value));
}

void SimulatedAnalyticsSdk::SetUserId(const std::string& userId) {
    // The id itself goes into the name column, which leaves the details an empty object.
    recorder_.Append("user_id", userId, "{}");
}

void SimulatedAnalyticsSdk::LogCrashLine(const std::string& message) {
    // A log line has no name of its own, so that column stays empty and the text sits in the
    // details.
    if (crashEnabled_) recorder_.Append("log", "", Text("message", message));
}

void SimulatedAnalyticsSdk::RecordNonFatal(const std::string& message) {
    if (crashEnabled_) recorder_.Append("error", "", Text("message", message));
}

void SimulatedAnalyticsSdk::SetCustomKey(const std::string& key, const std::string& value) {
    if (crashEnabled_) recorder_.Append("custom_key", key, Text("value", value));
}

void SimulatedAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    analyticsEnabled_ = enabled;
    // Recorded whatever the flag says, so the file shows where a gap in the events begins and
    // ends.
    recorder_.Append("collection", "analytics", enabled ? R"({"enabled":true})" : R"({"enabled":false})");
}

void SimulatedAnalyticsSdk::SetCrashCollectionEnabled(bool enabled) {
    crashEnabled_ = enabled;
    recorder_.Append("collection", "crash", enabled ? R"({"enabled":true})" : R"({"enabled":false})");
}

}  // namespace hv::analytics
