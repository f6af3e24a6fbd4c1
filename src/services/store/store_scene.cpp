/*
 * Builds the StoreManager for a scene: loads the store settings, logs each problem, then adds the
 * component and configures it with a desktop store service. The component is added before it is
 * configured, as StoreManager expects Awake to have run by then.
 */
#include "services/store/store_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/portal_store_service.h"
#include "services/store/store_manager.h"

namespace hv::services {

StoreManager& AddStoreDetection(GameObject& host, const std::filesystem::path& contentDir,
                                const std::filesystem::path& dataDir, AnalyticsManager* analytics,
                                MainThreadDispatcher* dispatcher) {
    std::vector<SettingsProblem> problems;
    std::optional<StoreSettings> settings = LoadStoreSettingsFile(StoreSettingsFile(contentDir), problems);
    for (const SettingsProblem& p : problems)
        log::Error("Store settings settings/store.json{}{}: {}; the build counts as a Google Play one",
                   p.path.empty() ? "" : " at ", p.path, p.message);
    // Default settings target Google Play, so after a failed load IsPortalBuild() is false and no
    // store-information file is read.
    if (!settings) settings.emplace();
    auto& store = host.AddComponent<StoreManager>();
    store.Configure(*settings, dataDir,
                    std::make_unique<store::DesktopPortalStoreService>(settings->portalServiceSucceeds,
                                                                       settings->portalServiceError),
                    analytics, dispatcher);
    return store;
}

}  // namespace hv::services
