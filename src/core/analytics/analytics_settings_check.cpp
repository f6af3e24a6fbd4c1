/*
 * Runs the loader that AddAnalytics uses, ignores the settings it returns and turns each reported
 * problem into a content issue.
 */
#include "core/analytics/analytics_settings_check.h"

#include "engine/analytics/analytics_settings.h"

namespace hv::core {

void CheckAnalyticsSettingsFile(const std::filesystem::path& contentDir, content::ContentIssues& issues) {
    std::vector<SettingsProblem> problems;
    analytics::LoadAnalyticsSettingsFile(analytics::AnalyticsSettingsFile(contentDir), problems);
    for (const auto& p : problems)
        issues.Add("settings/analytics.json", p.path, p.message + "; the game runs with analytics off");
}

}  // namespace hv::core
