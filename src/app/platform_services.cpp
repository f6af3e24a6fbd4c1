/*
 * Adds the native bridge and push messaging components to one host object and hands back plain
 * pointers to them. The bridge is configured first and then given to the seam component. Messaging
 * gets its SDK, which may be null, together with the dispatcher, the preference store, analytics
 * and a hook that shows text on the click lock.
 */
#include "app/platform_services.h"

#include "ads/click_lock_manager.h"
#include "app/platform_factory.h"
#include "core/native_bridge/native_bridge_seams.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/messaging/simulated_messaging_sdk.h"
#include "engine/platform/device_settings.h"
#include "engine/prefs/preference_store.h"
#include "services/native_bridge/native_bridge.h"
#include "services/push/messaging_manager.h"

namespace hv::app {

PlatformServices AddPlatformServices(GameObject& host, MainThreadDispatcher* dispatcher,
                                     services::AnalyticsManager& analytics) {
    PlatformServices added;
    auto& bridge = host.AddComponent<services::NativeBridge>();
    bridge.Configure(DeviceSettings::Instance(), {[] { return ConnectNotificationService(); }});
    host.AddComponent<core::NativeBridgeSeams>().Configure(&bridge);
    added.bridge = &bridge;

    std::unique_ptr<messaging::MessagingSdk> sdk;
    // With an empty data path `sdk` stays null and is still passed to Configure below, so the
    // component is on the host either way.
    if (!Application::persistentDataPath.empty()) {
        auto simulated = std::make_unique<messaging::SimulatedMessagingSdk>(Application::persistentDataPath);
        log::Info(
            "Messaging: simulated push messages from {} (haulvane push send drops them there; no "
            "messaging service is contacted)",
            simulated->InboxFolder().string());
        // The log line has to come before this move, which leaves `simulated` null.
        sdk = std::move(simulated);
    }
    services::MessagingManager::Hooks hooks;
    hooks.showClickLock = [](const std::string& text) {
        // Looked up when the hook runs, not when it is installed, so no pointer to the lock is
        // kept.
        if (ads::ClickLockManager* lock = ads::ClickLockManager::Instance())
            lock->ShowClickLock(text, /*showSkipAfterTime=*/true, /*closeAllPrevious=*/true,
                                /*instantlyShowSkip=*/false, /*silentSkip=*/false, /*opaqueBackground=*/true);
        else
            log::Info("{} (no click lock: this run has no ads layer)", text);
    };
    auto& messaging = host.AddComponent<services::MessagingManager>();
    messaging.Configure(std::move(sdk), dispatcher, PreferenceStore::Instance(), &analytics,
                        std::move(hooks));
    added.messaging = &messaging;
    return added;
}

}  // namespace hv::app
