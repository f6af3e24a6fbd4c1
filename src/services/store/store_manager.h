#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/world_instance.h"
#include "engine/store/portal_store_service.h"
#include "services/store/store_information.h"
#include "services/store/store_kind.h"
#include "services/store/store_settings.h"

namespace hv {
class MainThreadDispatcher;
}  // namespace hv

namespace hv::services {

class AnalyticsManager;

// Which store this build is for. Reads the distribution portal's store-information file of a portal
// build, starts the portal's store service, gives each store its display name, reports the store to
// analytics once per launch and announces when store start-up has finished (the house-ad catalogue
// waits for it).
//
// Game parts find it through their World's game context:
//     const auto* store = GameContext::Of(*this).Find<services::StoreManager>();
//     if (store != nullptr && store->ActiveStore() == services::StoreKind::GooglePlay) ...
// or, without a World in hand, through the static queries below, which answer as Google Play with no
// store in the scene.
class StoreManager : public Component, public WorldInstance<StoreManager> {
public:
    ~StoreManager() override;

    // Right after AddComponent; a portal build reads its store-information file here. `dataDir` anchors a
    // relative store-information path; `service` is the portal's store service (a portal build without one
    // fails its start-up); `analytics` gets the launch report.
    void Configure(const StoreSettings& settings, const std::filesystem::path& dataDir,
                   std::unique_ptr<store::PortalStoreService> service, AnalyticsManager* analytics,
                   MainThreadDispatcher* dispatcher);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- Queries
    TargetStore targetStore() const { return settings_.targetStore; }
    bool IsPortalBuild() const { return settings_.targetStore == TargetStore::Portal; }
    StoreKind ActiveStore() const { return StoreKindFor(settings_.targetStore); }
    PortalStore ActivePortalStore() const { return ParsePortalStore(storeInfo_.udpStore); }
    std::string CleanStoreName(bool useGenericIfUnknown) const;
    const AppAttributes& storeInfo() const { return storeInfo_; }
    const std::filesystem::path& StoreInformationPath() const { return storeInfoPath_; }
    // Set once store start-up succeeded (or was not needed).
    bool hasInitialized() const { return hasInitialized_; }
    bool hasFinished() const { return hasFinished_; }
    // A portal build reads its store-information file again; other builds do nothing.
    void CheckPortalStore();

    // The same for the current World, answering as a Google Play build when it has no store manager.
    static StoreKind GetActiveStore();
    static PortalStore GetActivePortalStore();
    static std::string GetCleanStoreName(bool useGenericIfUnknown);

    // Raised once per launch, on the main thread: success then finished, or failed then finished. A part
    // that subscribes after that never hears them; it reads hasFinished() instead.
    static inline Event<> onStoreInitializeFinished;
    static inline Event<> onStoreInitializeSuccessful;
    static inline Event<std::string> onStoreInitializeFailed;

private:
    void OnInitialized();
    void OnInitializeFailed(const std::string& error);
    void LogSessionStore();
    void FetchStoreInformation();
    // The portal service may answer on a thread of its own: its answer is handed to the main thread
    // (through the dispatcher, else at once) and dropped if the manager is gone by then.
    using Poster = std::function<void(std::function<void(StoreManager&)>)>;
    Poster MakePoster() const;

    StoreSettings settings_;
    std::filesystem::path storeInfoPath_;
    std::unique_ptr<store::PortalStoreService> service_;
    AnalyticsManager* analytics_ = nullptr;
    MainThreadDispatcher* dispatcher_ = nullptr;
    AppAttributes storeInfo_;
    bool debugMode_ = false;
    bool hasInitialized_ = false;
    bool hasFinished_ = false;
    bool registered_ = false;
    std::shared_ptr<StoreManager*> alive_;
};

}  // namespace hv::services
