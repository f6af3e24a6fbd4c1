#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/settings_json.h"
#include "houseads/house_ad_catalogue.h"

namespace hv::houseads {

// content/settings/houseads.json: where the catalogues live and what this build is.
struct HouseAdSettings {
    bool enabled = true;
    std::string primaryServer = "https://localhost:8443";    // the maker's own games' catalogues
    std::string secondaryServer = "https://localhost:8443";  // everyone else's
    std::string packageId = "com.haulvane.simulator";
    std::string appVersion = "1.0";
    // Until the store detection answers: the store kind's name and the portal store's.
    std::string store = "GooglePlay";
    std::string portalStore;
    Platform platform = Platform::Standard;
    std::filesystem::path caFile;  // extra certificate authority to trust (relative: to the data folder)
    bool enableAnimatedAdSupport = true;
    int squareBackscreenAds = 3;
    int tallBackscreenAds = 0;
    std::vector<int> blacklistedSlots;
    bool advancedLogging = false;
    // What a phone would report as installed; on the desktop the maker's games are listed here.
    std::vector<std::string> installedPackages;
};

// Reads the settings file; problems are listed with their field and the settings keep their defaults
// for the fields that could not be read.
HouseAdSettings LoadHouseAdSettings(const std::filesystem::path& file,
                                    std::vector<SettingsProblem>& problems);

}  // namespace hv::houseads
