#pragma once

#include <filesystem>
#include <memory>

#include "houseads/house_ad_manager.h"

namespace hv {
class World;
class GameObject;
}  // namespace hv

namespace hv::houseads {

struct HouseAdsSceneOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    std::string serverOverride;            // --houseads-server URL: both servers
    std::filesystem::path caFileOverride;  // --houseads-ca FILE (absolute)
};

// The house-ad manager with its settings (content/settings/houseads.json; a broken file is logged with
// its field and house ads stay off), and a view on every house-ad spot of the interface. The catalogue
// choice starts once the store start-up has finished (`OnStoreStartupFinished`).
using HttpClientFactory = std::function<std::unique_ptr<HttpClient>(const HttpClientSettings&)>;
HouseAdManager* AddHouseAds(World& world, GameObject& interfaceRoot, HouseAdEnvironment environment,
                            const HttpClientFactory& makeHttpClient, const HouseAdsSceneOptions& options);

}  // namespace hv::houseads
