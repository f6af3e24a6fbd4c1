/*
 * Loads the analytics settings, builds the simulated SDK when there are both settings and a data
 * folder, and puts two components on the host: the manager that takes the calls and the seams that
 * pass the game's calls to it. The manager is added and configured in every case, so the caller
 * gets a usable reference even when no SDK was made.
 */
#include "core/analytics/analytics_scene.h"

#include "core/analytics/analytics_seams.h"
#include "engine/analytics/simulated_analytics_sdk.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "services/analytics/analytics_manager.h"

namespace hv::core {

services::AnalyticsManager& AddAnalytics(GameObject& host, MainThreadDispatcher* dispatcher,
                                         const std::filesystem::path& contentDir,
                                         const std::filesystem::path& dataDir) {
    std::vector<SettingsProblem> problems;
    std::optional<analytics::AnalyticsSettings> settings =
        analytics::LoadAnalyticsSettingsFile(analytics::AnalyticsSettingsFile(contentDir), problems);
    // The " at " appears only when a problem has a path, so one without a path reads
    // "settings/analytics.json: ...".
    for (const auto& p : problems)
        log::Error("Analytics settings settings/analytics.json{}{}: {}; analytics is off for this run",
                   p.path.empty() ? "" : " at ", p.path, p.message);
    std::unique_ptr<analytics::AnalyticsSdk> sdk;
    services::AnalyticsManager::Options options;
    if (settings && dataDir.empty()) {
        // No data folder (a test scene): nothing is recorded into the working directory.
        log::Info("Analytics: no data folder in this run; analytics is not recorded");
    } else if (settings) {
        auto simulated = std::make_unique<analytics::SimulatedAnalyticsSdk>(*settings, dataDir);
        log::Info("Analytics: {} (no analytics service is contacted)", simulated->Describe());
        // Moved only after Describe has been logged, since the move leaves `simulated` null.
        sdk = std::move(simulated);
        options.debugMode = settings->debugMode;
        options.deferralQueueLimit = settings->deferralQueueLimit;
    }
    auto& manager = host.AddComponent<services::AnalyticsManager>();
    manager.Configure(std::move(sdk), dispatcher, PreferenceStore::Instance(), options);
    host.AddComponent<AnalyticsSeams>().Configure(&manager);
    return manager;
}

}  // namespace hv::core
