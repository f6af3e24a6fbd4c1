// The game manager in a bare World: the device, preferences and whatever stand-ins a test puts in place.
#pragma once

#include <gtest/gtest.h>

#include "core/counting_preference_store.h"
#include "core/fake_managers.h"
#include "core/game/game_manager.h"
#include "core/save/save_data_manager.h"
#include "core/save/utf16.h"
#include "core/screens/screen_fakes.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/headless_device_info.h"
#include "engine/platform/url_opener.h"
#include "support/test_context.h"

namespace hv::core::testing {

using test::Journal;

class FakeTrailer : public TrailerControlSeam {
public:
    bool IsTrailerBroken() const override { return false; }
    RigidBodySeam* SelfRigidbody() override { return nullptr; }
    std::vector<Bounds> AllColliders() const override { return colliders; }
    std::vector<Bounds> colliders;
};

class FakeTruck : public VehicleSeam {
public:
    Transform* VehicleTransform() override { return nullptr; }
    RigidBodySeam* Body() override { return nullptr; }
    bool HasHandler() const override { return true; }
    void ResetVehicle() override {}
    std::vector<Bounds> AllChildBoxColliders() const override { return colliders; }
    void SetContainerActive(bool) override {}
    Transform* Camera3rdPersonTransform() override { return nullptr; }
    TrailerControlSeam* TrailerControl() override { return trailer; }
    std::vector<Bounds> colliders;
    FakeTrailer* trailer = nullptr;
};

class GameManagerTest : public ::testing::Test {
protected:
    GameManager& Create() {
        gm_ = &world_.CreateObject("GameManager").AddComponent<GameManager>();
        return *gm_;
    }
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
