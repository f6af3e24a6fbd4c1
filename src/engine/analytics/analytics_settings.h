#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/analytics_sdk.h"
#include "engine/core/settings_json.h"

namespace hv::analytics {

// content/settings/analytics.json: how the desktop's simulated analytics SDK answers, and the facade's
// switches.
struct AnalyticsSettings {
    // Seconds until the dependency check answers; the answer is `status`.
    double availableAfterSeconds = 0.5;
    DependencyStatus status = DependencyStatus::Available;
    double installationIdAfterSeconds = 0.1;
    // The game-wide debug switch: verbose lines, and reserved names refused instead of sent.
    bool debugMode = false;
    // Calls held while the SDK is not usable; beyond this the oldest are dropped.
    std::size_t deferralQueueLimit = 1000;
};

// Reads the settings over the defaults; unknown fields and bad values are problems, and the result is
// returned only when there are none.
std::optional<AnalyticsSettings> ParseAnalyticsSettings(std::string_view json,
                                                        std::vector<SettingsProblem>& problems);
std::optional<AnalyticsSettings> LoadAnalyticsSettingsFile(const std::filesystem::path& file,
                                                           std::vector<SettingsProblem>& problems);
std::filesystem::path AnalyticsSettingsFile(const std::filesystem::path& contentDir);

// "available", "disabled", "invalid", "missing", "permission", "update-required", "updating", "other".
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text);
const char* DependencyStatusName(DependencyStatus status);

}  // namespace hv::analytics
