#pragma once

#include <filesystem>

#include "core/content/content_issues.h"

namespace hv::core {

// `content check` for settings/analytics.json: each problem names the file and the field. With it broken
// the game runs with analytics off.
void CheckAnalyticsSettingsFile(const std::filesystem::path& contentDir, content::ContentIssues& issues);

}  // namespace hv::core
