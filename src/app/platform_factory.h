#pragma once

#include <memory>
#include <vector>

#include "app/app_options.h"
#include "engine/core/engine_system.h"
#include "engine/net/http_client.h"
#include "engine/platform/notification_service.h"
#include "engine/platform/platform.h"

namespace hv {
class World;
}

namespace hv::app {

// The platform the options ask for and the engine systems that come with it (renderer, audio, input
// devices), already registered with the world. Systems are destroyed before the platform.
struct PlatformBundle {
    std::unique_ptr<Platform> platform;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    ~PlatformBundle();
    PlatformBundle() = default;
    PlatformBundle(PlatformBundle&&) = default;
    PlatformBundle& operator=(PlatformBundle&&) = default;
};

PlatformBundle CreatePlatform(const AppOptions& options, World& world);

// The desktop's notification service where the build has one and the session offers it; null otherwise
// (the game then shows its own toast).
std::unique_ptr<NotificationService> ConnectNotificationService();

// The HTTPS client where the build has libcurl; null otherwise (house ads then stay off).
std::unique_ptr<HttpClient> MakeHttpClient(const HttpClientSettings& settings);

}  // namespace hv::app
