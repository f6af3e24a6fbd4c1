#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/analytics/analytics_recorder.h"
#include "engine/analytics/analytics_sdk.h"
#include "engine/analytics/analytics_settings.h"

namespace hv::analytics {

// The desktop's stand-in for the hosted analytics SDK: nothing leaves the machine. Every event, screen
// view, user property, user id and crash-reporter line is recorded into analytics.sqlite in the data
// folder (see AnalyticsRecorder). The dependency check and the installation id answer on the SDK's own
// thread after the delays of the settings, with the configured status.
class SimulatedAnalyticsSdk : public AnalyticsSdk {
public:
    SimulatedAnalyticsSdk(const AnalyticsSettings& settings, const std::filesystem::path& dataDir);
    ~SimulatedAnalyticsSdk() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override;
    void RequestInstallationId(std::function<void(std::string)> answer) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& userId) override;
    void LogCrashLine(const std::string& message) override;
    void RecordNonFatal(const std::string& message) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetCrashCollectionEnabled(bool enabled) override;

    AnalyticsRecorder& Recorder() { return recorder_; }
    std::string Describe() const;

private:
    void Post(double delaySeconds, std::function<void()> job);
    void Run();

    AnalyticsSettings settings_;
    AnalyticsRecorder recorder_;
    bool analyticsEnabled_ = true;
    bool crashEnabled_ = true;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace hv::analytics
