#include <gtest/gtest.h>

#include "controls/camera_manager.h"
#include "controls/controls_scene.h"
#include "controls/input_manager.h"
#include "controls_fixture.h"
#include "core/core_scene.h"
#include "core/game/game_manager.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/render/camera.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::controls {
namespace {

class ControlsSceneTest : public test::ControlsTest {};

// The game manager reaches the managers only through its seams: the controller's top button must change
// the camera angle and the back key must open the back screen without anything else in the scene.
TEST_F(ControlsSceneTest, TheGameManagerDrivesTheManagersThroughItsSeams) {
    core::AddCoreManagers(world_, HAULVANE_CONTENT_DIR);
    const ControlsManagers m = AddControlsManagers(world_, HAULVANE_CONTENT_DIR, {});
    ASSERT_NE(m.inputManager, nullptr);
    ASSERT_NE(m.cameraManager, nullptr);
    EXPECT_EQ(core::InputManagerSeam::Instance(), m.inputManager);
    EXPECT_EQ(core::CameraManagerSeam::Instance(), m.cameraManager);
    EXPECT_EQ(m.cameraManager->mainCamera, Camera::Main(world_));
    EXPECT_EQ(m.inputManager->shippedButtonMap, DefaultButtonMap());
    Frames(3);

    input_.SetButton("key_escape", true);
    Frame();
    EXPECT_TRUE(core::GameManager::Instance()->Flow().IsBackscreenOpen());

    // A second set of managers leaves the first in place.
    const ControlsManagers second = AddControlsManagers(world_, HAULVANE_CONTENT_DIR, {});
    EXPECT_EQ(InputManager::Instance(), m.inputManager);
    EXPECT_EQ(CameraManager::Instance(), m.cameraManager);
    EXPECT_NE(second.cameraManager, m.cameraManager);
}

}  // namespace
}  // namespace hv::controls

namespace hv::controls {
namespace {

TEST_F(ControlsSceneTest, TheActiveTruckGetsTheInputFeedAndKeepsItsInputsWhilePaused) {
    core::AddCoreManagers(world_, HAULVANE_CONTENT_DIR);
    AddControlsManagers(world_, HAULVANE_CONTENT_DIR, {});
    GameObject& truck = world_.CreateObject("Truck");
    VehicleController& controller = truck.AddComponent<VehicleController>();
    InputManager::AttachTruckInput(truck);
    InputManager::AttachTruckInput(truck);  // once is enough
    EXPECT_EQ(truck.components().size(), 3u);

    input_.SetButton("key_w", true);
    input_.SetButton("key_d", true);
    Frames(30);  // the wheel turns to full lock over a few frames
    EXPECT_FLOAT_EQ(controller.input().throttle, 1.0f);
    EXPECT_FLOAT_EQ(controller.input().steer, 1.0f);

    core::GameManager::Instance()->Flow().SetPausedState(true);
    input_.SetButton("key_w", false);
    input_.SetButton("key_d", false);
    input_.SetButton("key_a", true);
    Frames(2);
    EXPECT_FLOAT_EQ(controller.input().throttle, 1.0f);
    EXPECT_FLOAT_EQ(controller.input().steer, 1.0f);

    core::GameManager::Instance()->Flow().SetPausedState(false);
    input_.SetButton("key_left_shift", true);  // the handbrake key holds in every case
    Frames(30);
    EXPECT_FLOAT_EQ(controller.input().steer, -1.0f);
    EXPECT_FLOAT_EQ(controller.input().handbrake, 1.0f);
}

TEST_F(ControlsSceneTest, KeysTurnTheWheelGraduallyAStickIsFollowedAtOnce) {
    core::AddCoreManagers(world_, HAULVANE_CONTENT_DIR);
    AddControlsManagers(world_, HAULVANE_CONTENT_DIR, {});
    GameObject& truck = world_.CreateObject("Truck");
    VehicleController& controller = truck.AddComponent<VehicleController>();
    InputManager::AttachTruckInput(truck);
    Frames(2);

    input_.SetButton("key_d", true);
    Frames(2);
    EXPECT_GT(controller.input().steer, 0.0f);
    EXPECT_LT(controller.input().steer, 0.5f);
    Frames(8);
    input_.SetButton("key_d", false);
    Frames(2);
    EXPECT_GT(controller.input().steer, 0.0f);  // on its way back, not snapped to centre
    Frames(30);
    EXPECT_EQ(controller.input().steer, 0.0f);

    input_.SetAxis("pad_leftx", -0.8f);
    input_.SetJoystickNames({"Xbox Controller"});
    Frames(2);
    EXPECT_FLOAT_EQ(controller.input().steer, -0.8f);
}

// Truck and traffic sounds are placed in the world; they are only heard when the ears follow the camera.
TEST_F(ControlsSceneTest, TheListenerFollowsTheMainCamera) {
    SilentAudioDevice device;
    ScopedInstance<AudioDevice> scoped(&device);
    AddControlsManagers(world_, HAULVANE_CONTENT_DIR, {});
    Transform& eye = Camera::Main(world_)->transform();
    eye.SetPosition({1200.0f, 40.0f, -800.0f});
    Frames(1);
    EXPECT_EQ(device.listener().position, eye.position());
}

TEST_F(ControlsSceneTest, TheTelevisionEditionWarnsOnceWithoutAnInputDevice) {
    core::AddCoreManagers(world_, HAULVANE_CONTENT_DIR);
    core::GameManager::Instance()->config.isAndroidTvBuild = true;
    InputManager& m = CreateInput();
    Frames(3);
    EXPECT_EQ(popups_.titles, (std::vector<std::string>{"No Input Device Connected!"}));
    EXPECT_TRUE(m.hasGivenControllerWarning);
    input_.SetJoystickNames({"Amazon Fire TV Remote"});
    Frame();
    EXPECT_TRUE(m.IsControllerActive());  // on television a remote drives at once
    EXPECT_EQ(m.mainController.type, ButtonMapType::Amazon);
}

}  // namespace
}  // namespace hv::controls
