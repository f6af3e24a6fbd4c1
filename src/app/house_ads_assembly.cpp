/*
 * Connects the house-ad manager to the rest of the game through callbacks, so the ad code reaches
 * analytics, the device's package list and the link opener without looking them up itself. The
 * callbacks and the option overrides go into one houseads::AddHouseAds call, which puts the
 * manager on the screen manager's game object. After that the manager either hears at once that
 * store start-up is over, or gets a function that reports the store when it is known.
 */
#include "app/house_ads_assembly.h"

#include "app/platform_factory.h"
#include "core/screens/screen_manager.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/url_opener.h"
#include "houseads/houseads_scene.h"
#include "services/analytics/analytics_manager.h"
#include "services/native_bridge/native_bridge.h"
#include "services/store/store_manager.h"

namespace hv::app {

houseads::HouseAdManager* AddHouseAdsToScene(World& world, core::ScreenManager& screens,
                                             const AppOptions& options,
                                             services::AnalyticsManager& analytics) {
    houseads::HouseAdEnvironment environment;
    // The lambdas keep a copy of this pointer, so the analytics manager must stay alive as long as
    // the callbacks can be called.
    services::AnalyticsManager* facade = &analytics;
    environment.logError = [facade](std::string_view message) { facade->LogError(message); };
    environment.setUserProperty = [facade](std::string_view name, std::string_view value) {
        facade->SetUserProperty(name, value);
    };
    // The installed games come from the native bridge (the device's package list) when the scene has one.
    if (const services::NativeBridge* bridge = world.FindObjectOfType<services::NativeBridge>(true))
        environment.packageList = [bridge](const std::string& prefix) {
            return bridge->GetPackageList(prefix);
        };
    // The opener is looked up on each call, not captured, so one installed later is still used;
    // with none, the link counts as not opened.
    environment.openUrl = [](std::string_view url) {
        UrlOpener* opener = UrlOpener::Instance();
        return opener != nullptr && opener->OpenUrl(url);
    };
    houseads::HouseAdsSceneOptions houseOptions;
    houseOptions.contentDir = Application::contentPath;
    houseOptions.dataDir = Application::persistentDataPath;
    houseOptions.serverOverride = options.houseAdsServer;
    houseOptions.caFileOverride = options.houseAdsCa;
    houseads::HouseAdManager* manager = houseads::AddHouseAds(
        world, screens.gameObject(), std::move(environment),
        [](const HttpClientSettings& settings) { return MakeHttpClient(settings); }, houseOptions);
    if (manager == nullptr) return nullptr;
    // The catalogue is chosen by the store the store detection settles on; without one in the scene the
    // house-ad settings' own store serves.
    if (services::StoreManager::Instance() == nullptr) {
        manager->OnStoreStartupFinished();
        return manager;
    }
    // An empty answer means the store is not settled yet. An UNKNOWN portal store is passed on as
    // an empty name.
    manager->WaitForStore([]() -> std::optional<houseads::HouseAdManager::StoreAnswer> {
        const services::StoreManager* store = services::StoreManager::Instance();
        if (store == nullptr || !store->hasFinished()) return std::nullopt;
        return houseads::HouseAdManager::StoreAnswer{
            services::StoreKindName(store->ActiveStore()),
            store->ActivePortalStore() == services::PortalStore::UNKNOWN
                ? std::string()
                : services::PortalStoreName(store->ActivePortalStore())};
    });
    return manager;
}

}  // namespace hv::app
