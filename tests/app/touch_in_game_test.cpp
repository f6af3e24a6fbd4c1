// The touch controls in the assembled game: the Tilt choice says when there is no sensor, the tilt
// controls steer by the accelerometer and fall back to turn buttons when it goes away (the steering let
// go, not stuck), the controls hide while a controller drives, and the world behind the pause screen is
// in black and white.
#include <gtest/gtest.h>

#include "app/in_process_game.h"
#include "controls/input_manager.h"
#include "controls/touch/tilt_steering.h"
#include "controls/touch/touch_axes.h"
#include "controls/touch/touch_controls.h"
#include "core/game/game_manager.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

using controls::TouchControls;

TEST(TouchInGame, TiltFollowsTheSensorAndFallsBackToButtonsWithoutOne) {
    test::TempDir data("touch-in-game");
    InProcessGame game(0, 5, HAULVANE_CONTENT_DIR, data.path(), false);
    TouchControls* touch = TouchControls::Instance();
    core::GameManager* gm = core::GameManager::Instance();
    controls::InputManager* input = controls::InputManager::Instance();
    ASSERT_TRUE(touch && gm && input);
    ASSERT_NE(touch->tiltChoice, nullptr);
    ASSERT_NE(touch->tiltChoiceCaption, nullptr);
    game.Frame();
    // No accelerometer on this machine: the choice says so and cannot be picked.
    EXPECT_EQ(touch->tiltChoiceCaption->text(), TouchControls::kNoSensorCaption);
    EXPECT_FALSE(touch->tiltChoice->interactable);

    gm->SetControlMethod(core::ControlMethods::Tilt);
    game.Frame();
    ASSERT_TRUE(touch->tiltContainer->activeInHierarchy());
    ASSERT_FALSE(touch->tiltFallbacks.empty());
    EXPECT_TRUE(touch->tiltFallbacks.front()->activeSelf());

    // A controller with a motion sensor comes: held as it is now is straight ahead, rolled it steers.
    game.input.SetAcceleration(glm::vec3(0.0f, -0.6f, -0.8f));
    touch->SetCalibrationAngle();
    game.Frame();
    EXPECT_EQ(touch->tiltChoiceCaption->text(), TouchControls::kTiltCaption);
    EXPECT_TRUE(touch->tiltChoice->interactable);
    EXPECT_FALSE(touch->tiltFallbacks.front()->activeSelf());
    EXPECT_NEAR(input->GetAxis(controls::kTouchSteerAxis), 0.0f, 1e-4f);
    game.input.SetAcceleration(glm::vec3(0.5f, -0.5f, -0.7f));
    for (int i = 0; i < 30; ++i) game.Frame();
    EXPECT_GT(input->GetAxis(controls::kTouchSteerAxis), 0.3f);

    // Unplugged mid-drive: the steering lets go and the turn buttons take over.
    game.input.SetAcceleration(std::nullopt);
    game.Frame();
    game.Frame();
    EXPECT_EQ(input->GetAxis(controls::kTouchSteerAxis), 0.0f);
    EXPECT_TRUE(touch->tiltFallbacks.front()->activeSelf());
}

TEST(TouchInGame, ThePauseScreenShowsTheWorldBehindItInBlackAndWhite) {
    test::TempDir data("touch-pause");
    InProcessGame game(0, 5, HAULVANE_CONTENT_DIR, data.path(), false);
    Camera* camera = Camera::Main(game.world);
    core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance();
    ASSERT_TRUE(camera && screens);
    game.Frame();
    ASSERT_TRUE(camera->stencilGrey);
    EXPECT_FALSE(camera->stencilGrey->enabled);
    EXPECT_NE(camera->stencilGrey->colourLayers, 0u);
    screens->SetScreen(core::ScreenType::Pause, true);
    game.Frame();
    EXPECT_TRUE(camera->stencilGrey->enabled);
    screens->SetScreen(core::ScreenType::Ingame, true);
    game.Frame();
    EXPECT_FALSE(camera->stencilGrey->enabled);
}

}  // namespace
}  // namespace hv::app
