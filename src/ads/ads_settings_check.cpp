/*
 * Runs the loaders the game uses at start over three settings files and turns each problem into a
 * content issue that states its consequence. The loaded values are ignored; only the problem lists
 * matter.
 */
#include "ads/ads_settings_check.h"

#include "ads/ad_settings.h"
#include "engine/ads/simulated_ads_platform.h"
#include "services/store/store_settings.h"

namespace hv::ads {

void CheckAdsSettingsFiles(const std::filesystem::path& contentDir, content::ContentIssues& issues) {
    constexpr const char* kConsequence = "; the game runs with ads off";
    // Each file gets its own list, since a problem carries a field path but no file name, and a
    // shared list would lose which file it came from.
    std::vector<SettingsProblem> adProblems;
    LoadAdSettingsFile(AdSettingsFile(contentDir), adProblems);
    for (const auto& p : adProblems) issues.Add("settings/ads.json", p.path, p.message + kConsequence);
    std::vector<SettingsProblem> simProblems;
    adsdk::LoadSimAdsConfigFile(adsdk::SimAdsSettingsFile(contentDir), simProblems);
    for (const auto& p : simProblems) issues.Add("settings/sim_ads.json", p.path, p.message + kConsequence);
    // The store file picks which of the ad configurations a build uses.
    std::vector<SettingsProblem> storeProblems;
    services::LoadStoreSettingsFile(services::StoreSettingsFile(contentDir), storeProblems);
    for (const auto& p : storeProblems)
        issues.Add("settings/store.json", p.path, p.message + "; the build counts as a Google Play one");
}

}  // namespace hv::ads
