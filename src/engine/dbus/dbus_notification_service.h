#pragma once

#include <memory>

#include "engine/platform/notification_service.h"

struct sd_bus;

namespace hv::dbus {

// org.freedesktop.Notifications on the user's session bus. Each call waits at most a short while for
// the daemon, so a hung one cannot hold the game for long.
class DbusNotificationService : public NotificationService {
public:
    // Null when there is no session bus or no notification daemon on it.
    static std::unique_ptr<DbusNotificationService> Connect();
    ~DbusNotificationService() override;

    std::uint32_t Notify(const std::string& title, const std::string& body, std::uint32_t replaces,
                         int timeoutMs) override;
    void Close(std::uint32_t id) override;

private:
    explicit DbusNotificationService(sd_bus* bus) : bus_(bus) {}
    sd_bus* bus_;
};

}  // namespace hv::dbus
