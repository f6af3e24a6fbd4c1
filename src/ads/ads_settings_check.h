#pragma once

#include <filesystem>

#include "core/content/content_issues.h"

namespace hv::ads {

// `content check` for the ad manager's settings (settings/ads.json), the simulated SDKs' defaults
// (settings/sim_ads.json) and the store file that picks the ad configuration (settings/store.json):
// each problem names the file and the field. With either ads file broken the game runs with ads off.
void CheckAdsSettingsFiles(const std::filesystem::path& contentDir, content::ContentIssues& issues);

}  // namespace hv::ads
