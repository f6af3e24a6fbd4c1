#pragma once

namespace hv {
class GameObject;
class MainThreadDispatcher;
}  // namespace hv

namespace hv::services {
class AnalyticsManager;
class MessagingManager;
class NativeBridge;
}  // namespace hv::services

namespace hv::app {

struct PlatformServices {
    services::NativeBridge* bridge = nullptr;
    services::MessagingManager* messaging = nullptr;
};

// The native bridge (behind the game's NativeBridgeSeam) and push messaging on the Services object.
// Messaging runs over the desktop's simulated SDK, which watches the data folder's push inbox; with no
// data folder (a test scene) it has no SDK and stays off. Its click lock is the ad layer's, when the
// run has ads; the link it opens on quit goes through the one UrlOpener.
PlatformServices AddPlatformServices(GameObject& host, MainThreadDispatcher* dispatcher,
                                     services::AnalyticsManager& analytics);

}  // namespace hv::app
