#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/settings_json.h"
#include "services/store/store_kind.h"

namespace hv::services {

// content/settings/store.json: which store this build is for, where a portal build finds the store-
// information file the distribution portal places beside the game, and how the desktop's stand-in for
// the portal's store service answers its start-up.
struct StoreSettings {
    TargetStore targetStore = TargetStore::GooglePlay;
    // Relative paths are taken from the data folder.
    std::filesystem::path storeInformationFile = "udp/udp.json";
    // The portal's store service: true answers success; false fails with `portalServiceError`.
    bool portalServiceSucceeds = true;
    std::string portalServiceError = "store service unavailable";
};

std::filesystem::path StoreSettingsFile(const std::filesystem::path& contentDir);

// Unknown fields and bad values are problems; the result is returned only when there are none.
std::optional<StoreSettings> ParseStoreSettings(std::string_view json,
                                                std::vector<SettingsProblem>& problems);
std::optional<StoreSettings> LoadStoreSettingsFile(const std::filesystem::path& file,
                                                   std::vector<SettingsProblem>& problems);

}  // namespace hv::services
