#pragma once

#include <cstdint>
#include <string>

namespace hv {

// The desktop's notification service (the freedesktop notification daemon over D-Bus where the build
// has it), owned by the native bridge. Absent, or a call that fails, and the game shows its own toast
// instead.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Shows a notification; the service's id for it, or 0 when it could not be shown. `replaces` is an
    // id an earlier call returned (0: a new one). `timeoutMs` < 0: the service's default.
    virtual std::uint32_t Notify(const std::string& title, const std::string& body, std::uint32_t replaces,
                                 int timeoutMs) = 0;
    virtual void Close(std::uint32_t id) = 0;
};

}  // namespace hv
