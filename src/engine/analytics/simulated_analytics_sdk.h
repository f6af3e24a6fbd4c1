#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/ads/sim_worker.h"
#include "engine/analytics/analytics_recorder.h"
#include "engine/analytics/analytics_sdk.h"
#include "engine/analytics/analytics_settings.h"

namespace hv::analytics {

// The desktop's stand-in for the hosted analytics SDK: nothing leaves the machine. Every event, screen
// view, user property, user id and crash-reporter line is recorded into analytics.sqlite in the data
// folder (see AnalyticsRecorder). The dependency check and the installation id answer on the SDK's own
// thread after the delays of the settings (on the game's real-time clock, see AdvanceClock), with the
// configured status.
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
    void AdvanceClock(double seconds) override { worker_.Advance(seconds); }

    AnalyticsRecorder& Recorder() { return recorder_; }
    std::string Describe() const;

private:
    AnalyticsSettings settings_;
    AnalyticsRecorder recorder_;
    bool analyticsEnabled_ = true;
    bool crashEnabled_ = true;
    adsdk::SimWorker worker_{"analytics"};  // last: stopped first, so no answer runs on a half-gone SDK
};

}  // namespace hv::analytics
