// The coupling key (Q, a controller's right bumper) with nothing on the hitch does what the link
// button does: couples the trailer in reach and starts or continues its delivery.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/buttons/button_fakes.h"
#include "core/game/game_manager.h"
#include "engine/core/world.h"
#include "engine/platform/headless_device_info.h"
#include "support/counting_preference_store.h"
#include "support/fakes/fake_input_manager.h"
#include "support/fakes/fake_screen_manager.h"

namespace hv::core {
namespace {

TEST(CouplingKey, WithNothingOnTheHitchItCouplesLikeTheLinkButton) {
    test::CountingPreferenceStore store;
    ScopedInstance<PreferenceStore> storeScope{&store};
    HeadlessDeviceInfo device{1280, 720, false};
    ScopedInstance<DeviceInfo> deviceScope{&device};
    test::ButtonWorld managers;
    test::FakeScreenManager screens;
    screens.active = {ScreenType::Ingame};
    ScopedInstance<ScreenManagerSeam> screensScope{&screens};
    test::FakeInputManager input;
    input.controllerActive = true;  // keys count as a controller
    ScopedInstance<InputManagerSeam> inputScope{&input};
    World world;
    world.CreateObject("GameManager").AddComponent<GameManager>();
    world.Frame(1.0 / 60.0);
    screens.active = {ScreenType::Ingame};
    managers.calls.clear();

    input.buttonDown = "right_bumper";
    world.Frame(1.0 / 60.0);
    const auto has = [&](const char* call) {
        return std::find(managers.calls.begin(), managers.calls.end(), call) != managers.calls.end();
    };
    EXPECT_TRUE(has("link"));
    EXPECT_TRUE(has("mission Fish to Docks"));
    EXPECT_TRUE(has("trailer used true"));
    EXPECT_FALSE(has("unlink"));
}

}  // namespace
}  // namespace hv::core
