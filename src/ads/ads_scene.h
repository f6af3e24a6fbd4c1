#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ads/simulated_ads_platform.h"
#include "engine/core/component.h"

namespace hv {
class World;
class MainThreadDispatcher;
namespace services {
class StoreManager;
}
}  // namespace hv

namespace hv::ads {

class AdManager;
class ClickLockManager;
class PersonalisationManager;
class SimulatedAdOverlay;

// Keeps the desktop's simulated SDKs alive for the world's life and drives their clock as an engine
// system.
class SimulatedAdsHost : public Component {
public:
    void Host(std::unique_ptr<adsdk::SimulatedAdsPlatform> platform);
    void OnDestroy() override;
    ~SimulatedAdsHost() override;
    adsdk::SimulatedAdsPlatform* Platform() const { return platform_.get(); }

private:
    void Release();
    std::unique_ptr<adsdk::SimulatedAdsPlatform> platform_;
    World* registeredWith_ = nullptr;
};

struct AdsSceneOptions {
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    std::string simAdsOverrides;   // --sim-ads KEY=VALUE,...
    bool startConsentFlow = true;  // run the consent flow at launch (which then starts the ads SDK)
    // The store this build is for picks the ad configuration; none: Google Play's.
    const services::StoreManager* store = nullptr;
};

struct AdsObjects {
    AdManager* ads = nullptr;
    ClickLockManager* clickLock = nullptr;
    PersonalisationManager* consent = nullptr;
    SimulatedAdOverlay* overlay = nullptr;
    adsdk::SimulatedAdsPlatform* sim = nullptr;  // null when ads are off
};

// The ad manager, the click lock, the consent flow, the simulated SDKs they talk to on desktop and the
// overlay that draws the simulated adverts. An unreadable or invalid ads or simulated-SDK settings file
// is logged with its file and field, and the game runs with ads off.
AdsObjects AddAds(World& world, MainThreadDispatcher* dispatcher, const AdsSceneOptions& options);

}  // namespace hv::ads
