/*
 * Checks the ad settings loader from both sides: the shipped content must load without problems,
 * and broken JSON must be refused with the path of the field at fault. Both paths report through a
 * list of problems, whose first entry the tests read.
 */
#include <gtest/gtest.h>

#include "ads/ad_settings.h"
#include "ads/ads_settings_check.h"
#include "engine/ads/simulated_ads_platform.h"

namespace hv::ads {
namespace {

TEST(AdSettings, ShippedFilesAreValid) {
    std::vector<SettingsProblem> problems;
    const auto s = LoadAdSettingsFile(AdSettingsFile(HAULVANE_CONTENT_DIR), problems);
    // The message is built only when the check fails, so problems[0] is not touched after a good
    // load.
    ASSERT_TRUE(s) << problems[0].path << ": " << problems[0].message;
    EXPECT_EQ(s->platformAdData.androidAdData.interstitialFloorData.size(), 1u);
    EXPECT_EQ(s->platformAdData.androidAdData.bannerFloorData.size(), 2u);
    content::ContentIssues issues;
    CheckAdsSettingsFiles(HAULVANE_CONTENT_DIR, issues);
    EXPECT_TRUE(issues.empty());
}

// Paths join field names with dots and count list entries from zero: in ["a", ""] the empty second
// entry is floorId[1]. Text that is not JSON has no field to name, so its path is empty.
TEST(AdSettings, NamesTheFieldAtFault) {
    struct Case {
        const char* json;
        const char* path;
    };
    for (const Case& k :
         {Case{"nope", ""}, Case{R"({"enableAdMob": 1})", "enableAdMob"},
          Case{R"({"maxAutomaticAdLoadRetries": -2})", "maxAutomaticAdLoadRetries"},
          Case{R"({"timeBetweenAdLoadRetry": "ten"})", "timeBetweenAdLoadRetry"},
          Case{R"({"mainPreloadBannerType": "HUGE"})", "mainPreloadBannerType"},
          Case{R"({"mainPreloadBannerPosition": "Left"})", "mainPreloadBannerPosition"},
          Case{R"({"platformAdData": {"AndroidAdData": {"bannerFloorData": [{"floorId": ["a", ""]}]}}})",
               "platformAdData.AndroidAdData.bannerFloorData[0].floorId[1]"},
          Case{R"({"platformAdData": {"IosAdData": {"rewardFloorData": [{}]}}})",
               "platformAdData.IosAdData.rewardFloorData[0].floorId"},
          Case{R"({"consent": {"maxCMPWaitTime": -1}})", "consent.maxCMPWaitTime"},
          Case{R"({"colour": "red"})", "colour"}}) {
        SCOPED_TRACE(k.json);
        std::vector<SettingsProblem> problems;
        EXPECT_FALSE(ParseAdSettings(k.json, problems));
        // Guards the read of problems[0] below.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].path, k.path);
    }
}

}  // namespace
}  // namespace hv::ads
