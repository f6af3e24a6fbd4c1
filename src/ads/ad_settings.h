#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ads_sdk.h"
#include "engine/core/settings_json.h"

namespace hv::ads {

// Preload size of a banner slot.
enum class BannerSizeType { NONE = 0, SMARTBANNER = 1, BANNER = 2, LEADERBOARD = 3, MEDIUMRECTANGLE = 4 };

// The ad-unit ids of one slot; index 0 is tried first.
struct AdFloorIds {
    std::vector<std::string> floorId;
};

// One platform's (or store's) ad configuration: the app id and the slots of each format.
struct PlatformAdData {
    std::string appId = "ca-app-pub-xxxxxxxxxxxxxxxx~xxxxxxxxxx";
    std::vector<AdFloorIds> interstitialFloorData;
    std::vector<AdFloorIds> bannerFloorData;
    std::vector<AdFloorIds> rewardFloorData;
    std::vector<AdFloorIds> rewardedInterstitialFloorData;
    bool tagForChildDirectedTreatment = false;
    std::vector<std::string> testDeviceIds;
};

struct PlatformData {
    PlatformAdData androidAdData;
    PlatformAdData thirdPartyAndroidAdData;  // Android builds for stores other than Google Play
    PlatformAdData iosAdData;
};

// The consent flow's tuning.
struct ConsentSettings {
    float maxCMPWaitTime = 5.0f;  // seconds the flow waits for the consent SDK
    bool showInAppPersonalisationAndroid = true;
    bool showInAppPersonalisationiOS = true;
};

// The ad manager's configuration, from content/settings/ads.json. Defaults are the manager's own.
struct AdSettings {
    bool enableAdMob = true;
    bool debugLogging = false;
    bool enableTestMode = false;
    PlatformData platformAdData;
    BannerSizeType mainPreloadBannerType = BannerSizeType::SMARTBANNER;
    bool mainDisplayPreloadBannerImmediately = false;
    adsdk::BannerPosition mainPreloadBannerPosition = adsdk::BannerPosition::Top;
    bool useInterstitialWaitScreen = true;
    float interstitialWaitTime = 1.0f;
    float timeBetweenAdLoadRetry = 10.0f;
    int maxAutomaticAdLoadRetries = 5;
    bool useCustomSmartBannerSize = false;
    ConsentSettings consent;
};

std::filesystem::path AdSettingsFile(const std::filesystem::path& contentDir);

// Reads the settings; unknown fields and bad values are problems, and nothing is returned then.
std::optional<AdSettings> ParseAdSettings(std::string_view json, std::vector<SettingsProblem>& problems);
std::optional<AdSettings> LoadAdSettingsFile(const std::filesystem::path& file,
                                             std::vector<SettingsProblem>& problems);

}  // namespace hv::ads
