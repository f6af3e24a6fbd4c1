/*
 * Shows desktop notifications by calling the notification service on the user's session bus
 * through sd-bus. Connect opens the bus, checks that the service's name has an owner and only then
 * builds the object, which keeps the connection until it is destroyed. Notify returns the id the
 * service assigned, which can go to Close, or back to Notify as replaces to update that
 * notification in place.
 */
#include "engine/dbus/dbus_notification_service.h"

#include <systemd/sd-bus.h>

#include "engine/core/log.h"

namespace hv::dbus {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// In microseconds: 500000 is half a second, the longest Notify waits for its reply.
constexpr std::uint64_t kCallTimeoutUs = 500000;

}  // namespace

std::unique_ptr<DbusNotificationService> DbusNotificationService::Connect() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        log::Info("Notifications: no session bus; notifications show in the game");
        return nullptr;
    }
    // The daemon is started on demand by some desktops, so ask the bus whether anything can serve it.
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int hasOwner = 0;
    const int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s", kService);
    // If the call failed, hasOwner is still 0, so a failed query ends the same way as an absent
    // service.
    if (r >= 0) sd_bus_message_read(reply, "b", &hasOwner);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    if (!hasOwner) {
        log::Info(
            "Notifications: no notification service on the session bus; notifications show in the game");
        sd_bus_flush_close_unref(bus);
        return nullptr;
    }
    return std::unique_ptr<DbusNotificationService>(new DbusNotificationService(bus));
}

DbusNotificationService::~DbusNotificationService() {
    // Sends what is still queued before closing the connection.
    sd_bus_flush_close_unref(bus_);
}

std::uint32_t DbusNotificationService::Notify(const std::string& title, const std::string& body,
                                              std::uint32_t replaces, int timeoutMs) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::uint32_t id = 0;
    // Each step runs only while r is not negative, so the first failure skips the rest and falls
    // through to the shared clean-up. Arguments must be appended in the order of the signature
    // susssasa{sv}i; the null list and the container closed at once are the empty actions and
    // hints.
    int r = sd_bus_message_new_method_call(bus_, &call, kService, kPath, kInterface, "Notify");
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    if (r >= 0)
        r = sd_bus_message_append(call, "susss", "Haulvane Simulator", replaces, "", title.c_str(),
                                  body.c_str());
    if (r >= 0) r = sd_bus_message_append_strv(call, nullptr);
    if (r >= 0) r = sd_bus_message_open_container(call, 'a', "{sv}");
    if (r >= 0) r = sd_bus_message_close_container(call);
    if (r >= 0) r = sd_bus_message_append(call, "i", timeoutMs);
    if (r >= 0) r = sd_bus_call(bus_, call, kCallTimeoutUs, &error, &reply);
    if (r >= 0) r = sd_bus_message_read(reply, "u", &id);
    // A failure while building the message leaves error.message null, hence the fallback text.
    if (r < 0) {
        log::Warn("Notifications: the notification service refused \"{}\": {}", title,
                  error.message != nullptr ? error.message : "no answer");
        id = 0;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return id;
}

void DbusNotificationService::Close(std::uint32_t id) {
    // Notify returns 0 on failure, so its result can be passed here unchecked.
    if (id == 0) return;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus_, kService, kPath, kInterface, "CloseNotification", &error, &reply, "u", id) <
        0)
        log::Warn("Notifications: could not close notification {}: {}", id,
                  error.message != nullptr ? error.message : "no answer");
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
}

}  // namespace hv::dbus
