/*
 * Answers the game's phone calls with desktop means. Haptics and vibration both end in Rumble, and
 * device questions go to SystemFacts, DeviceInfo or the settings. Notifications wait in a map
 * under the game's id until Update finds them due; ShowNotification then tries the notification
 * service and falls back to a toast. Configure has to come before the first notification is shown,
 * because the connect hook is tried once only, and Awake has to run before a toast can appear.
 */
#include "services/native_bridge/native_bridge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/device_settings.h"
#include "engine/platform/notification_service.h"
#include "engine/platform/system_facts.h"
#include "services/native_bridge/toast_view.h"

namespace hv::services {
namespace {

// Rounds to the nearest whole number, halves to even (the default rounding mode), then limits.
int RoundAndLimit(float value, int low, int high) {
    // A NaN would pass through clamp, and converting it to int is undefined. Infinities take this
    // way out too, so even a positive one gives the low limit.
    if (!std::isfinite(value)) return low;
    return static_cast<int>(
        std::clamp(std::nearbyint(value), static_cast<float>(low), static_cast<float>(high)));
}

// A haptic tap is a short buzz: long enough to feel on a controller's motors, short as a tap.
constexpr int kHapticMillisecondsPerLevel = 20;
constexpr float kNotificationToastSeconds = 5.0f;

}  // namespace

// Defaulted here because destroying the unique_ptr needs the complete NotificationService, which
// the header only declares.
NativeBridge::~NativeBridge() = default;

// The settings are kept as a plain pointer, not owned, so they must outlive the bridge or be
// replaced by another call. Null is allowed: the package list is then empty and the density comes
// from the platform.
void NativeBridge::Configure(const DeviceSettings* settings, Hooks hooks) {
    settings_ = settings;
    hooks_ = std::move(hooks);
}

void NativeBridge::Awake() {
    toast_ = &gameObject().AddComponent<ToastView>();
}

// Shows what is due, in the order of the ids and not of the due times: if 7 and 3 are both due in
// this pass, 3 is shown first.
void NativeBridge::Update() {
    if (pending_.empty()) return;
    const double now = world().time().unscaledTime;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.dueAt > now) {
            ++it;
            continue;
        }
        // Copied out before the erase, which destroys the map entry. The iterator has also moved
        // on before ShowNotification runs, and an entry already removed cannot be shown twice.
        const PendingNotification due = it->second;
        const int id = it->first;
        it = pending_.erase(it);
        ShowNotification(id, due);
    }
}

// A strength of 0.6 gives 2.4 and so level 2; 0.625 gives 2.5, which also rounds to the even 2. A
// strength of 0 still gives level 1.
int NativeBridge::HapticLevel(float strength) {
    return RoundAndLimit(strength * 4.0f, 1, 4);
}

// A strength of 0.5 gives 127.5, which rounds to the even 128. The result is at least 1, so this
// cannot be used to ask for stillness.
int NativeBridge::VibrationAmplitude(float strength) {
    return RoundAndLimit(strength * 255.0f, 1, 255);
}

// An empty prefix matches every package, and no match gives an empty text. The last id has its
// comma too: "a.x" and "b.y" with the prefix "a." give "a.x,".
std::string NativeBridge::PackageList(const std::vector<std::string>& installed, std::string_view prefix) {
    std::string list;
    for (const std::string& package : installed)
        if (std::string_view(package).starts_with(prefix)) list += package + ",";
    return list;
}

void NativeBridge::Rumble(float strength, int milliseconds) const {
    const InputState* input = InputState::Instance();
    // No controller, no rumble: the desktop itself has nothing that vibrates.
    if (input == nullptr || input->joystickNames().empty()) return;
    input->Rumble(strength, strength, milliseconds);
}

// The level sets both strength and length: 0.6 becomes level 2, which is a rumble of 0.5 for 40
// ms, and level 4 is full strength for 80 ms.
void NativeBridge::DoHapticFeedback(float strength, bool /*overrideSystemSettings*/) {
    const int level = HapticLevel(strength);
    Rumble(static_cast<float>(level) / 4.0f, level * kHapticMillisecondsPerLevel);
}

void NativeBridge::DoVibration(std::int64_t milliseconds, float strength) {
    const int amplitude = VibrationAmplitude(strength);
    // Limited while still 64 bits wide, so that a huge value cannot be cut to a wrong int: 90000
    // becomes 60000 and a negative length becomes 0.
    const auto duration = static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, 60000));
    Rumble(static_cast<float>(amplitude) / 255.0f, duration);
}

// Calls Rumble directly, since the way through VibrationAmplitude never yields a strength of zero.
void NativeBridge::StopVibration() {
    Rumble(0.0f, 0);
}

std::int64_t NativeBridge::GetAppInstallTimestamp() const {
    return SystemFacts::InstallTimestampMilliseconds();
}

std::string NativeBridge::GetPackageList(std::string_view searchString) const {
    return settings_ != nullptr ? PackageList(settings_->installedPackages, searchString) : std::string();
}

std::int64_t NativeBridge::GetMillisecondsSinceBoot() const {
    return SystemFacts::MillisecondsSinceBoot();
}

ScreenRect NativeBridge::GetScreenSafeArea(bool /*avoidNavigationBar*/) const {
    const DeviceInfo* device = DeviceInfo::Instance();
    return device != nullptr ? device->SafeArea() : ScreenRect{};
}

bool NativeBridge::DeviceHasNotch() const {
    const DeviceInfo* device = DeviceInfo::Instance();
    if (device == nullptr) return false;
    const ScreenRect area = device->SafeArea();
    // A positive x or y shows an inset at the left or bottom, and the size tests find one at the
    // right or top. On a 1080 by 1920 screen, a safe area at 0, 0 that is 1840 high counts as a
    // notch, because 1840 < 1920.
    return area.x > 0.0f || area.y > 0.0f ||
           area.width < static_cast<float>(device->ScreenWidth()) - area.x ||
           area.height < static_cast<float>(device->ScreenHeight()) - area.y;
}

int NativeBridge::GetScreenWidth() const {
    const DeviceInfo* device = DeviceInfo::Instance();
    return device != nullptr ? device->ScreenWidth() : 0;
}

int NativeBridge::GetScreenHeight() const {
    const DeviceInfo* device = DeviceInfo::Instance();
    return device != nullptr ? device->ScreenHeight() : 0;
}

void NativeBridge::OpenSettingsApp() {
    log::Info("The desktop has no phone settings app to open");
}

// A density in the settings wins and the platform is not asked. A negative platform value becomes
// 0, the same answer as having no device information.
float NativeBridge::GetXDPI() const {
    if (settings_ != nullptr && settings_->density) return *settings_->density;
    const DeviceInfo* device = DeviceInfo::Instance();
    return device != nullptr ? std::max(device->ScreenDpi(), 0.0f) : 0.0f;
}

float NativeBridge::GetYDPI() const {
    return GetXDPI();  // desktop systems report one density for both directions
}

int NativeBridge::GetDensity() const {
    // lround takes halves away from zero, unlike RoundAndLimit: 96.5 becomes 97.
    return static_cast<int>(std::lround(GetXDPI()));
}

std::int64_t NativeBridge::GetUsedMemory() const {
    return SystemFacts::UsedMemory();
}
std::int64_t NativeBridge::GetTotalMemory() const {
    return SystemFacts::TotalMemory();
}
std::int64_t NativeBridge::GetMaxMemory() const {
    return SystemFacts::MaxMemory();
}
std::int64_t NativeBridge::GetFreeMemory() const {
    return SystemFacts::FreeMemory();
}

void NativeBridge::DisplayToastMessage(std::string_view toastMessage, int secondsToShowToast) {
    // Logged first, so the text leaves a trace even when there is no toast view yet.
    log::Info("Toast: {}", toastMessage);
    if (toast_ != nullptr) toast_->Show(toastMessage, static_cast<float>(secondsToShowToast));
}

void NativeBridge::CancelToastMessage() {
    if (toast_ != nullptr) toast_->Hide();
}

void NativeBridge::CreateNotificationGroup(const std::string& groupId, const std::string& groupName) {
    log::Info("Notifications: group {} ({})", groupId, groupName);
}

void NativeBridge::CreateNotificationChannel(const std::string& channelId, const std::string& groupId,
                                             const std::string& channelName,
                                             const std::string& /*description*/, bool /*showOnStatusBar*/,
                                             bool /*playSound*/, bool /*showHeadsUp*/) {
    // Creating a channel again overwrites its group. The group id is not checked against the
    // groups created before.
    channels_[channelId] = groupId;
    log::Info("Notifications: channel {} ({}) in group {}", channelId, channelName, groupId);
}

void NativeBridge::SendNotification(int notificationId, const std::string& channelId,
                                    const std::string& messageTitle, const std::string& messageBody,
                                    int sendAfterSeconds, const std::string& /*smallIconName*/,
                                    const std::string& /*largeIconName*/, bool /*dismissAfterTapped*/) {
    // An empty channel id passes without a warning.
    if (!channelId.empty() && !channels_.contains(channelId))
        log::Warn("Notifications: channel {} was never created; notification {} is sent anyway", channelId,
                  notificationId);
    PendingNotification notification{world().time().unscaledTime + std::max(sendAfterSeconds, 0),
                                     messageTitle, messageBody};
    // The same id again replaces the one waiting, as a phone's notification manager does.
    pending_[notificationId] = std::move(notification);
    // Without a delay the notification is shown within this call: its due time equals the current
    // time, and Update only holds back times later than that. Other notifications that are due go
    // out in the same pass.
    if (sendAfterSeconds <= 0) Update();
}

void NativeBridge::ShowNotification(int notificationId, const PendingNotification& notification) {
    if (!hasTriedNotifications_) {
        // A flag of its own, because a null service is a valid result: testing the pointer instead
        // would call the hook again for each notification.
        hasTriedNotifications_ = true;
        if (hooks_.connectNotifications) notifications_ = hooks_.connectNotifications();
    }
    if (notifications_ != nullptr) {
        const auto previous = shown_.find(notificationId);
        // Passes the service's id from an earlier showing of the same notification, or 0 when
        // there was none.
        const std::uint32_t id = notifications_->Notify(notification.title, notification.body,
                                                        previous != shown_.end() ? previous->second : 0, -1);
        // An id of 0 counts as a refusal and leads to the toast below; the entry in shown_ is then
        // left as it was.
        if (id != 0) {
            shown_[notificationId] = id;
            return;
        }
    }
    // No notification service (or it refused): the player still reads it, in the game.
    DisplayToastMessage(
        notification.body.empty() ? notification.title : notification.title + ": " + notification.body,
        static_cast<int>(kNotificationToastSeconds));
}

// Covers both stages, waiting and already shown, and does nothing for an unknown id. Text that
// went out as a toast is not recorded in shown_, so it is not taken down here. Dropping the entry
// makes a later send under this id start afresh with 0.
void NativeBridge::CancelNotification(int notificationId) {
    pending_.erase(notificationId);
    const auto shown = shown_.find(notificationId);
    if (shown == shown_.end()) return;
    if (notifications_ != nullptr) notifications_->Close(shown->second);
    shown_.erase(shown);
}

}  // namespace hv::services
