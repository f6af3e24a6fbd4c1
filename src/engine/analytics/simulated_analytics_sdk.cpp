#include "engine/analytics/simulated_analytics_sdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace hv::analytics {
namespace {

std::string ParametersJson(const std::vector<Parameter>& parameters) {
    nlohmann::json object = nlohmann::json::object();
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
    return object.dump();
}

std::string Text(const char* key, const std::string& value) {
    return nlohmann::json{{key, value}}.dump();
}

}  // namespace

SimulatedAnalyticsSdk::SimulatedAnalyticsSdk(const AnalyticsSettings& settings,
                                             const std::filesystem::path& dataDir)
    : settings_(settings), recorder_(dataDir / AnalyticsRecorder::kFileName) {
    thread_ = std::thread([this] { Run(); });
}

SimulatedAnalyticsSdk::~SimulatedAnalyticsSdk() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;  // answers still waiting are never given
    }
    wake_.notify_all();
    thread_.join();
}

std::string SimulatedAnalyticsSdk::Describe() const {
    return "simulated analytics (recorded to " + recorder_.File().string() + "; dependency check answers \"" +
           DependencyStatusName(settings_.status) + "\" after " +
           std::to_string(settings_.availableAfterSeconds) + " s)";
}

void SimulatedAnalyticsSdk::Post(double delaySeconds, std::function<void()> job) {
    const auto due =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace(due, std::move(job));
    }
    wake_.notify_all();
}

void SimulatedAnalyticsSdk::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto due = jobs_.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        auto job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        lock.unlock();
        job();
        lock.lock();
    }
}

void SimulatedAnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) {
    const DependencyStatus status = settings_.status;
    Post(settings_.availableAfterSeconds, [answer = std::move(answer), status] { answer(status); });
}

void SimulatedAnalyticsSdk::RequestInstallationId(std::function<void(std::string)> answer) {
    // A fixed id per data folder would need storage of its own; the simulated one is per launch.
    Post(settings_.installationIdAfterSeconds,
         [answer = std::move(answer)] { answer("desktop-simulated-installation"); });
}

void SimulatedAnalyticsSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (analyticsEnabled_) recorder_.Append("event", name, ParametersJson(parameters));
}

void SimulatedAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    if (analyticsEnabled_) recorder_.Append("user_property", name, Text("value", value));
}

void SimulatedAnalyticsSdk::SetUserId(const std::string& userId) {
    recorder_.Append("user_id", userId, "{}");
}

void SimulatedAnalyticsSdk::LogCrashLine(const std::string& message) {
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
    recorder_.Append("collection", "analytics", enabled ? R"({"enabled":true})" : R"({"enabled":false})");
}

void SimulatedAnalyticsSdk::SetCrashCollectionEnabled(bool enabled) {
    crashEnabled_ = enabled;
    recorder_.Append("collection", "crash", enabled ? R"({"enabled":true})" : R"({"enabled":false})");
}

}  // namespace hv::analytics
