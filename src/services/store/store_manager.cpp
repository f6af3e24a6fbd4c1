/*
 * Holds the build's store settings and the portal file's record, and carries store start-up
 * through to one final answer. Awake comes first and creates the token that deferred answers
 * check, Configure then supplies settings and services, and Start either succeeds at once or asks
 * the portal's service. The service's answer travels through a Poster to OnInitialized or
 * OnInitializeFailed, where hasFinished_ lets only the first one through. The static queries read
 * the World's registered manager and fall back to Google Play.
 */
#include "services/store/store_manager.h"

#include "engine/core/log.h"
#include "engine/store/portal_store_service.h"
#include "services/analytics/analytics_manager.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::services {

StoreManager::~StoreManager() {
    // Covers a manager destroyed without OnDestroy, which otherwise has already unregistered it
    // and cleared the flag.
    if (registered_) Unregister(this);
}

void StoreManager::Configure(const StoreSettings& settings, const std::filesystem::path& dataDir,
                             std::unique_ptr<store::PortalStoreService> service, AnalyticsManager* analytics,
                             MainThreadDispatcher* dispatcher) {
    settings_ = settings;
    storeInfoPath_ = settings.storeInformationFile.is_absolute() ? settings.storeInformationFile
                                                                 : dataDir / settings.storeInformationFile;
    service_ = std::move(service);
    analytics_ = analytics;
    dispatcher_ = dispatcher;
    debugMode_ = analytics != nullptr && analytics->debugMode();
    // Creation reads a portal build's store-information file (Awake has run by now, before the settings).
    if (IsPortalBuild()) FetchStoreInformation();
}

void StoreManager::Awake() {
    registered_ = RegisterFirst(this);
    // Posters keep only a weak reference to this token, so resetting it in OnDestroy is what makes
    // late answers drop.
    alive_ = std::make_shared<StoreManager*>(this);
}

void StoreManager::OnDestroy() {
    if (registered_) Unregister(this);
    registered_ = false;
    alive_.reset();
}

void StoreManager::Start() {
    // No service is needed here, so the events are raised inside this call; a listener has to
    // subscribe before Start to hear them.
    if (!IsPortalBuild()) {
        OnInitialized();
        return;
    }
    if (service_ == nullptr) {
        OnInitializeFailed("no store service on this build");
        return;
    }
    // The listener holds no pointer to the manager: an answer after the manager is gone is dropped.
    const Poster post = MakePoster();
    store::PortalStoreService::Listener listener;
    listener.onInitialized = [post] { post([](StoreManager& self) { self.OnInitialized(); }); };
    listener.onInitializeFailed = [post](const std::string& error) {
        post([error](StoreManager& self) { self.OnInitializeFailed(error); });
    };
    service_->Initialize(std::move(listener));
}

StoreManager::Poster StoreManager::MakePoster() const {
    // Chosen when the poster is made, on the thread that runs Start, and not when the service
    // answers.
    MainThreadDispatcher* dispatcher =
        dispatcher_ != nullptr ? dispatcher_ : MainThreadDispatcher::Instance();
    std::weak_ptr<StoreManager*> alive = alive_;
    return [dispatcher, alive](std::function<void(StoreManager&)> task) {
        const auto run = [alive, task = std::move(task)] {
            // The token is checked when the task runs, not when it is queued, so a manager
            // destroyed in between is noticed.
            if (const auto self = alive.lock()) task(**self);
        };
        if (dispatcher != nullptr)
            dispatcher->Enqueue(run);
        else
            run();
    };
}

void StoreManager::FetchStoreInformation() {
    // The record is replaced only after a successful read; a failed one keeps what an earlier read
    // found.
    if (std::optional<AppAttributes> info = ReadStoreInformationLogged(storeInfoPath_, debugMode_))
        storeInfo_ = std::move(*info);
}

void StoreManager::CheckPortalStore() {
    if (IsPortalBuild()) FetchStoreInformation();
}

void StoreManager::OnInitialized() {
    if (hasFinished_) return;  // exactly one start-up answer counts
    if (IsPortalBuild()) {
        log::Info("Store Initialization Successful");
        // Has to come before LogSessionStore, which reports the name held in storeInfo_.
        FetchStoreInformation();
    }
    // The flags are set before the events, so a handler that asks hasFinished() already gets true.
    hasInitialized_ = true;
    hasFinished_ = true;
    LogSessionStore();
    onStoreInitializeSuccessful.Raise();
    onStoreInitializeFinished.Raise();
}

void StoreManager::OnInitializeFailed(const std::string& error) {
    if (hasFinished_) return;
    log::Error("Store Initialization Failed - {}", error);
    if (IsPortalBuild()) FetchStoreInformation();
    // hasInitialized_ stays false, which is how a later reader tells failure from success once
    // start-up has finished.
    hasFinished_ = true;
    onStoreInitializeFailed.Raise(error);
    onStoreInitializeFinished.Raise();
}

void StoreManager::LogSessionStore() {
    // A portal build names its portal store; one whose file was missing says so rather than sending an
    // empty name.
    std::string value = IsPortalBuild() ? storeInfo_.udpStore : StoreKindName(ActiveStore());
    // The value keeps the file's own spelling, while the display name goes through the
    // enumeration: "huawei" is logged as "Store: Huawei AppGallery Store (huawei)".
    if (value.empty()) value = PortalStoreName(PortalStore::UNKNOWN);
    log::Info("Store: {} ({})", CleanStoreName(false), value);
    if (analytics_ == nullptr) return;
    analytics_->LogEvent("app_store", "name", std::string_view(value));
    analytics_->SetUserProperty("app_store", value);
}

std::string StoreManager::CleanStoreName(bool useGenericIfUnknown) const {
    // The qualifier is required: inside the class the bare name finds this member and hides the
    // free function.
    return services::CleanStoreName(ActiveStore(), ActivePortalStore(), useGenericIfUnknown);
}

StoreKind StoreManager::GetActiveStore() {
    const StoreManager* store = Instance();
    return store != nullptr ? store->ActiveStore() : StoreKind::GooglePlay;
}

PortalStore StoreManager::GetActivePortalStore() {
    const StoreManager* store = Instance();
    return store != nullptr ? store->ActivePortalStore() : PortalStore::UNKNOWN;
}

std::string StoreManager::GetCleanStoreName(bool useGenericIfUnknown) {
    return services::CleanStoreName(GetActiveStore(), GetActivePortalStore(), useGenericIfUnknown);
}

}  // namespace hv::services
