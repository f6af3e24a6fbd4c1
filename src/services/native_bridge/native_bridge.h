#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/device_info.h"

namespace hv {
class NotificationService;
struct DeviceSettings;
}  // namespace hv

namespace hv::services {

class ToastView;

// The desktop's answers to the calls the game makes of a phone's native side: screen density and safe
// area (from the platform, overridable in the data folder's device.json to simulate a notch), device
// facts from the system, toasts drawn by the game's own interface, haptics and vibration as
// game-controller rumble (nothing when no controller is connected), the installed-package query from
// device.json's list, and local notifications through the desktop's notification service, or a toast
// where there is none. There is no Android API level, settings app or launch intent on the desktop: 0
// and empty answers.
class NativeBridge : public Component {
public:
    struct Hooks {
        // Made on the first notification; null: notifications show as toasts.
        std::function<std::unique_ptr<NotificationService>()> connectNotifications;
    };

    void Configure(const DeviceSettings* settings, Hooks hooks);
    ~NativeBridge() override;
    void Awake() override;
    void Update() override;

    // Haptic level 1..4 and vibration amplitude 1..255 from a strength of 0..1: rounded half to even,
    // then limited.
    static int HapticLevel(float strength);
    static int VibrationAmplitude(float strength);
    // The installed packages whose id starts with `prefix`, as one text: ids each followed by a comma.
    static std::string PackageList(const std::vector<std::string>& installed, std::string_view prefix);

    // The system's haptic setting has no desktop counterpart: `overrideSystemSettings` changes nothing.
    void DoHapticFeedback(float strength, bool overrideSystemSettings);
    void DoVibration(std::int64_t milliseconds, float strength);
    void StopVibration();

    std::int64_t GetAppInstallTimestamp() const;
    std::string GetPackageList(std::string_view searchString) const;
    std::int64_t GetMillisecondsSinceBoot() const;
    int GetAndroidAPILevel() const { return 0; }
    bool DeviceHasNotch() const;
    // Pixels, origin bottom-left; a desktop window has no navigation bar to avoid.
    ScreenRect GetScreenSafeArea(bool avoidNavigationBar) const;
    int GetScreenWidth() const;
    int GetScreenHeight() const;
    void OpenSettingsApp();
    // Dots per inch; 0 when neither the settings nor the platform tell.
    int GetDensity() const;
    float GetXDPI() const;
    float GetYDPI() const;
    std::int64_t GetUsedMemory() const;
    std::int64_t GetTotalMemory() const;
    std::int64_t GetMaxMemory() const;
    std::int64_t GetFreeMemory() const;

    void DisplayToastMessage(std::string_view toastMessage, int secondsToShowToast);
    void CancelToastMessage();

    void CreateNotificationGroup(const std::string& groupId, const std::string& groupName);
    void CreateNotificationChannel(const std::string& channelId, const std::string& groupId,
                                   const std::string& channelName, const std::string& channelDescription,
                                   bool showOnStatusBar, bool playSound, bool showHeadsUp);
    // Shown after `sendAfterSeconds` of real time while the game runs (a desktop has no alarm service
    // to show it after the game has quit). Icons are the phone's resources: not used here.
    void SendNotification(int notificationId, const std::string& channelId, const std::string& messageTitle,
                          const std::string& messageBody, int sendAfterSeconds,
                          const std::string& smallIconName, const std::string& largeIconName,
                          bool dismissAfterTapped);
    void CancelNotification(int notificationId);
    std::string GetLaunchIntentExtras() const { return {}; }

    ToastView* toast() const { return toast_; }
    std::size_t PendingNotificationCount() const { return pending_.size(); }

private:
    struct PendingNotification {
        double dueAt = 0.0;  // real seconds since the start
        std::string title;
        std::string body;
    };
    void ShowNotification(int notificationId, const PendingNotification& notification);
    void Rumble(float strength, int milliseconds) const;

    const DeviceSettings* settings_ = nullptr;
    Hooks hooks_;
    ToastView* toast_ = nullptr;
    std::unique_ptr<NotificationService> notifications_;
    bool hasTriedNotifications_ = false;
    std::map<std::string, std::string> channels_;  // id -> group id, for the log
    std::map<int, PendingNotification> pending_;
    std::map<int, std::uint32_t> shown_;  // the game's id -> the service's
};

}  // namespace hv::services
