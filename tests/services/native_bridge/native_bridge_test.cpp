#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/device_settings.h"
#include "engine/platform/headless_device_info.h"
#include "engine/platform/notification_service.h"
#include "services/native_bridge/native_bridge.h"
#include "services/native_bridge/toast_view.h"

namespace hv::services {
namespace {

TEST(NativeBridgeTest, HapticLevelAndVibrationAmplitudeRoundHalvesToEvenThenLimit) {
    struct Case {
        float strength;
        int level;
        int amplitude;
    };
    // The level is strength * 4 and the amplitude strength * 255, each rounded and then limited to
    // 1..4 and 1..255. For 0.625 that is 2.5, a tie that goes to 2, and 159.375, which gives 159.
    // For 0.375 it is 1.5, which goes to 2, and 95.625, which gives 96. Zero and negative
    // strengths still give 1.
    for (const Case c : {Case{0.1f, 1, 26}, Case{0.625f, 2, 159}, Case{5.0f, 4, 255}, Case{0.0f, 1, 1},
                         Case{1.0f, 4, 255}, Case{0.375f, 2, 96}, Case{-1.0f, 1, 1}}) {
        EXPECT_EQ(NativeBridge::HapticLevel(c.strength), c.level) << c.strength;
        EXPECT_EQ(NativeBridge::VibrationAmplitude(c.strength), c.amplitude) << c.strength;
    }
}

TEST(NativeBridgeTest, PackageListAnswersThePrefixWithTrailingCommas) {
    const std::vector<std::string> installed = {"com.torvik.racer", "com.dunmeregames.farm",
                                                "com.torvik.pilot", "org.other.torvik"};
    // Only the start of a name counts, so the last entry is left out. Matches keep the installed
    // order and each is followed by a comma, so no match gives an empty string.
    EXPECT_EQ(NativeBridge::PackageList(installed, "com.torvik."), "com.torvik.racer,com.torvik.pilot,");
    EXPECT_EQ(NativeBridge::PackageList(installed, "com.dunmeregames."), "com.dunmeregames.farm,");
    EXPECT_EQ(NativeBridge::PackageList(installed, "net."), "");
}

class FakeNotifications : public NotificationService {
public:
    std::vector<std::string> shown;
    std::vector<std::uint32_t> closed;
    bool refuses = false;
    std::uint32_t Notify(const std::string& title, const std::string& body, std::uint32_t, int) override {
        if (refuses) return 0;
        shown.push_back(title + "|" + body);
        // The count serves as the id, so the first notification gets 1 and no successful one gets
        // 0, the value returned on refusal.
        return static_cast<std::uint32_t>(shown.size());
    }
    void Close(std::uint32_t id) override { closed.push_back(id); }
};

struct BridgeFixture : ::testing::Test {
    World world;
    InputState input;
    // Declared after the object it points to: members are destroyed in reverse order, so the scope
    // ends while input still exists.
    ScopedInstance<InputState> inputScope{&input};
    HeadlessDeviceInfo device{1280, 720, false};
    ScopedInstance<DeviceInfo> deviceScope{&device};
    DeviceSettings settings;
    FakeNotifications* notifications = nullptr;
    bool hasNotificationService = true;
    NativeBridge* bridge = nullptr;
    std::vector<std::tuple<float, float, int>> rumbles;

    void SetUp() override {
        input.SetRumbleHandler(
            [this](float low, float high, int ms) { rumbles.emplace_back(low, high, ms); });
        GameObject& host = world.CreateObject("Services");
        bridge = &host.AddComponent<NativeBridge>();
        // The factory runs when a notification first needs the service, not during Configure. A
        // test can therefore still change hasNotificationService after SetUp, and notifications
        // stays null until the first send.
        bridge->Configure(&settings, {[this]() -> std::unique_ptr<NotificationService> {
            if (!hasNotificationService) return nullptr;
            auto service = std::make_unique<FakeNotifications>();
            notifications = service.get();
            return service;
        }});
        world.Frame(0.1);
    }
    // The handler captures this fixture, so it is removed before the fixture goes away.
    void TearDown() override { input.SetRumbleHandler(nullptr); }
    void Seconds(double seconds) {
        // Ten steps of 0.1 add up to slightly less than 1.0 in binary, so Seconds(1.0) runs eleven
        // frames. Keep checks well away from the exact moment something is due.
        for (double t = 0; t < seconds; t += 0.1) world.Frame(0.1);
    }
};

TEST_F(BridgeFixture, HapticsRumbleAConnectedControllerAndNothingWithoutOne) {
    bridge->DoHapticFeedback(1.0f, false);
    bridge->DoVibration(500, 0.0f);
    EXPECT_TRUE(rumbles.empty()) << "no controller connected";

    input.SetJoystickNames({"Xbox Controller"});
    bridge->DoHapticFeedback(0.625f, false);
    bridge->DoVibration(500, 1.0f);
    bridge->StopVibration();
    // Both calls made without a controller were dropped, not held back, so only the three made
    // after connecting are counted.
    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_FLOAT_EQ(std::get<0>(rumbles[0]), 0.5f);  // level 2 of 4
    EXPECT_FLOAT_EQ(std::get<0>(rumbles[1]), 1.0f);
    EXPECT_EQ(std::get<2>(rumbles[1]), 500);
    // Stopping is sent as a rumble of zero duration.
    EXPECT_EQ(std::get<2>(rumbles[2]), 0);
}

TEST_F(BridgeFixture, DensityAndSafeAreaComeFromTheDeviceUnlessTheSettingsSayOtherwise) {
    EXPECT_EQ(bridge->GetDensity(), 0) << "the platform did not tell";
    device.dpi = 96.4f;
    EXPECT_EQ(bridge->GetDensity(), 96);
    // A density in the settings wins over what the device reports.
    settings.density = 420.0f;
    EXPECT_EQ(bridge->GetDensity(), 420);
    EXPECT_FALSE(bridge->DeviceHasNotch());
    // The notch is worked out from the safe area: this one begins 88 pixels in from the left edge,
    // so part of the screen is taken.
    device.safeArea = ScreenRect{88, 0, 1192, 720};  // what device.json's safeArea puts in place
    EXPECT_TRUE(bridge->DeviceHasNotch());
    EXPECT_FLOAT_EQ(bridge->GetScreenSafeArea(true).x, 88.0f);
    EXPECT_EQ(bridge->GetScreenWidth(), 1280);
    EXPECT_GT(bridge->GetMillisecondsSinceBoot(), 0);
    EXPECT_GT(bridge->GetTotalMemory(), 0);
}

TEST_F(BridgeFixture, AToastShowsForItsSecondsOfRealTimeAndANewOneReplacesIt) {
    bridge->DisplayToastMessage("Controller connected", 2);
    ASSERT_NE(bridge->toast(), nullptr);
    EXPECT_TRUE(bridge->toast()->isVisible());
    world.time().timeScale = 0.0f;  // paused: a toast still goes
    Seconds(1.0);
    bridge->DisplayToastMessage("Second", 2);
    // By now more than two seconds have passed since the first toast, so a visible one shows that
    // the second got its own full time and not the rest of the first.
    Seconds(1.5);
    EXPECT_TRUE(bridge->toast()->isVisible());
    EXPECT_EQ(bridge->toast()->text(), "Second");
    Seconds(1.0);
    EXPECT_FALSE(bridge->toast()->isVisible());
    bridge->DisplayToastMessage("Cancelled", 5);
    bridge->CancelToastMessage();
    EXPECT_FALSE(bridge->toast()->isVisible());
}

TEST_F(BridgeFixture, NotificationsGoToTheDesktopServiceWhenDueAndCanBeCancelled) {
    bridge->CreateNotificationChannel("fuel", "game", "Fuel", "Fuel reminders", true, true, false);
    bridge->SendNotification(7, "fuel", "Tank full", "Your truck is ready", 0, "", "", true);
    ASSERT_NE(notifications, nullptr);
    // With a delay of 0 the notification goes out inside the call, before a frame has run.
    EXPECT_EQ(notifications->shown, std::vector<std::string>{"Tank full|Your truck is ready"});
    bridge->SendNotification(8, "fuel", "Later", "in two seconds", 2, "", "", true);
    bridge->SendNotification(9, "fuel", "Never", "cancelled first", 2, "", "", true);
    bridge->CancelNotification(9);
    Seconds(1.0);
    // About one second in, the two-second notification is still waiting; the next wait takes it
    // past its time, and number 9 never shows.
    EXPECT_EQ(notifications->shown.size(), 1u);
    Seconds(1.5);
    EXPECT_EQ(notifications->shown.back(), "Later|in two seconds");
    EXPECT_EQ(notifications->shown.size(), 2u);
    bridge->CancelNotification(7);
    // The caller's id 7 is translated to the id the service handed out, which was 1 for the first
    // one shown.
    EXPECT_EQ(notifications->closed, std::vector<std::uint32_t>{1});
    EXPECT_FALSE(bridge->toast()->isVisible());
}

TEST_F(BridgeFixture, WithoutANotificationServiceANotificationIsAToast) {
    hasNotificationService = false;
    bridge->SendNotification(1, "", "Special delivery", "A job is waiting", 0, "", "", true);
    EXPECT_TRUE(bridge->toast()->isVisible());
    // A toast has a single text, so title and body are joined with a colon and a space.
    EXPECT_EQ(bridge->toast()->text(), "Special delivery: A job is waiting");
}

}  // namespace
}  // namespace hv::services
