// The game manager in a bare World: the device, preferences and whatever stand-ins a test puts in place.
#pragma once

#include <gtest/gtest.h>

#include "core/game/game_manager.h"
#include "core/save/save_data_manager.h"
#include "core/save/utf16.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/headless_device_info.h"
#include "support/counting_preference_store.h"
#include "support/fakes/fake_ad_manager.h"
#include "support/fakes/fake_click_lock_manager.h"
#include "support/fakes/fake_input_manager.h"
#include "support/fakes/fake_message_popup.h"
#include "support/fakes/fake_screen_manager.h"
#include "support/fakes/fake_traffic_lane_manager.h"
#include "support/fakes/fake_url_opener.h"
#include "support/fakes/fake_vehicle_manager.h"
#include "support/fakes/fake_yard_depot_manager.h"
#include "support/test_context.h"

namespace hv::core::testing {

using test::Calls;

// Member order matters here: the store and device come first, then the scopes that install them,
// then the world, so on teardown the world goes first and its components can still reach both.
class GameManagerTest : public ::testing::Test {
protected:
    GameManager& Create() {
        // The world owns the component; gm_ is only a borrowed pointer, and a second call would
        // repoint it without removing the first manager.
        gm_ = &world_.CreateObject("GameManager").AddComponent<GameManager>();
        return *gm_;
    }
    // Each frame is a fixed 1/60 s step, so Frames(120) stands for two seconds whatever the speed
    // of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Frame(1.0 / 60.0);
    }

    test::CountingPreferenceStore store_;
    ScopedInstance<PreferenceStore> storeScope_{&store_};
    HeadlessDeviceInfo device_{1280, 720, true};
    ScopedInstance<DeviceInfo> deviceScope_{&device_};
    World world_;
    GameManager* gm_ = nullptr;
};

}  // namespace hv::core::testing
