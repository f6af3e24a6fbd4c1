#include <cmath>

#include <gtest/gtest.h>

#include "controls/camera_manager.h"
#include "controls/controls_fixture.h"
#include "controls/graphics_preset.h"
#include "controls/options_screen_behaviour.h"
#include "core/buttons/button_handler.h"
#include "core/game/audio_levels.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_loader.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_graphic.h"

namespace hv::controls {
namespace {

// The shipped options screen on the real input and camera managers, worked through its buttons.
class OptionsScreenTest : public test::ControlsTest {
protected:
    OptionsScreenTest() {
        input_.SetJoystickNames({});
        CreateInput();
        CreateCamera();
        BuildScreen();
    }

    void CreateCamera() {
        GameObject& eye = world_.CreateObject("Main Camera");
        eyeCamera_ = &eye.AddComponent<Camera>();
        GameObject& object = world_.CreateObject("CameraManager");
        object.SetActive(false);
        camera_ = &object.AddComponent<CameraManager>();
        camera_->mainCamera = eyeCamera_;
        object.SetActive(true);
    }
    void BuildScreen() {
        core::ScreenDef def;
        for (core::ScreenDef& d : core::LoadScreensLogged(HAULVANE_CONTENT_DIR))
            if (d.type == core::ScreenType::Options) def = std::move(d);
        ASSERT_EQ(def.type, core::ScreenType::Options) << "no shipped options screen";
        GameObject& canvas = world_.CreateObject("interface");
        screen_ = &core::BuildScreen(world_, canvas.transform(), def);
        AttachOptionsScreen(*screen_);
        screen_->SetActive(true);
        Frame();
    }
    // The screen's button with this action and parameter.
    core::ButtonHandler& Button(core::ButtonType type, int param) {
        std::vector<core::ButtonHandler*> all;
        screen_->GetComponentsInChildren<core::ButtonHandler>(all, true);
        for (core::ButtonHandler* b : all)
            if (b->buttonActionType == type && b->intPassParameter == param) return *b;
        throw std::runtime_error("no such button");
    }
    void Press(OptionSetting s, bool up, int times = 1) {
        for (int i = 0; i < times; ++i)
            Button(core::ButtonType::OptionsAdjust, static_cast<int>(s) * 2 + (up ? 1 : 0)).CallEvent();
        Frame();
    }
    std::string Text(const std::string& widget) {
        GameObject* o = core::FindWidget(*screen_, widget);
        return o != nullptr ? o->GetComponentInChildren<ui::UiLabel>(true)->text() : "?";
    }

    SilentAudioDevice audio_;
    ScopedInstance<AudioDevice> audioScope_{&audio_};
    Camera* eyeCamera_ = nullptr;
    CameraManager* camera_ = nullptr;
    GameObject* screen_ = nullptr;
};

TEST_F(OptionsScreenTest, EachStepTakesEffectAtOnceIsShownAndSaved) {
    InputManager& input = *InputManager::Instance();
    Press(OptionSetting::SteerSensitivity, true);
    EXPECT_FLOAT_EQ(input.Settings().steerSensitivity, 1.25f);
    EXPECT_FLOAT_EQ(prefs_.GetFloat(kSteerSensitivityKey), 1.25f);
    EXPECT_EQ(Text("value_steer"), "[b]1.25x[/b]");
    input_.SetButton("key_d", true);  // full right on the keys is full right, scaled and held to lock
    Frame();
    EXPECT_FLOAT_EQ(input.GetHorizontalTurn(), 1.0f);

    // Held to the range however often it is pressed, and on the step grid on the way.
    Press(OptionSetting::DeadZone, false, 3);
    EXPECT_FLOAT_EQ(input.Settings().deadZone, 0.0f);
    Press(OptionSetting::DeadZone, true, 3);
    EXPECT_FLOAT_EQ(input.Settings().deadZone, 0.15f);
    EXPECT_EQ(Text("value_deadzone"), "[b]15%[/b]");
    Press(OptionSetting::FieldOfView, true, 20);
    EXPECT_FLOAT_EQ(camera_->playerFieldOfView, ControlSettings::kMaxFov);
    EXPECT_FLOAT_EQ(prefs_.GetFloat(kCameraFovKey), ControlSettings::kMaxFov);

    // The sound level goes on the mixer, the music level on the music's volume.
    Press(OptionSetting::SoundVolume, false, 5);
    EXPECT_NEAR(audio_.MasterVolumeDb(), 20.0f * std::log10(0.5f), 1e-3f);
    EXPECT_FLOAT_EQ(prefs_.GetFloat(core::kSoundVolumeKey), 0.5f);
    Press(OptionSetting::SoundVolume, false, 10);
    EXPECT_FLOAT_EQ(audio_.MasterVolumeDb(), -80.0f);
    EXPECT_EQ(Text("value_sound"), "[b]0%[/b]");
    Press(OptionSetting::MusicVolume, false, 3);
    EXPECT_FLOAT_EQ(core::PlayerMusicVolume(), 0.7f);

    // The camera angle goes round both ways and is kept as the player's choice.
    Press(OptionSetting::CameraAngle, false);
    EXPECT_EQ(camera_->CameraAngle(), 4);
    EXPECT_EQ(Text("value_camera"), "[b]Cinematic Chase Camera[/b]");
    Press(OptionSetting::CameraAngle, true, 2);
    EXPECT_EQ(camera_->CameraAngle(), 1);
    EXPECT_EQ(prefs_.GetInt(CameraManager::kCameraAngleKey), 1);

    // The graphics preset steps between low and high, applies at once and is kept as the player's.
    Press(OptionSetting::Graphics, true);
    EXPECT_EQ(Text("value_graphics"), "[b]High[/b]");
    Press(OptionSetting::Graphics, false, 2);
    EXPECT_EQ(Text("value_graphics"), "[b]Low[/b]");
    EXPECT_EQ(CurrentGraphicsPreset(), GraphicsPreset::Low);
    EXPECT_EQ(prefs_.GetInt(kGraphicsPresetKey), 0);
    ChooseGraphicsPreset(GraphicsPreset::High, nullptr);

    // The next launch starts with them.
    world_.Clear();
    Frame();
    InputManager& next = CreateInput();
    EXPECT_FLOAT_EQ(next.Settings().steerSensitivity, 1.25f);
    EXPECT_FLOAT_EQ(next.Settings().deadZone, 0.15f);
    EXPECT_FLOAT_EQ(core::PlayerSoundVolume(), 0.0f);
}

TEST_F(OptionsScreenTest, RebindTakesTheNextKeyAndEscapeCancelsWithoutGoingBack) {
    InputManager& input = *InputManager::Instance();
    EXPECT_EQ(Text("bind_0"), "Steer left: A / Left");
    Button(core::ButtonType::OptionsRebind, 0).CallEvent();
    Frame();
    EXPECT_EQ(Text("bind_0"), "Steer left: [FFD24A]press a key (Esc cancels)[-]");
    input_.SetButton("key_j", true);
    Frame();
    EXPECT_EQ(Text("bind_0"), "Steer left: J");
    EXPECT_FALSE(input.GetMenuConfirm());
    Frame();
    EXPECT_LT(input.GetHorizontalTurn(), 0.0f);  // J steers left now
    input_.SetButton("key_j", false);

    // Escape cancels the capture and is not also the back key.
    Button(core::ButtonType::OptionsRebind, 5).CallEvent();
    Frame();
    input_.SetButton("key_escape", true);
    Frame();
    EXPECT_FALSE(input.IsCapturingRebind());
    EXPECT_FALSE(input.GetBackscreenKey());
    EXPECT_EQ(Text("bind_5"), "Camera: C");
    input_.SetButton("key_escape", false);

    // The key that is bound does not also work the menu in the frame it is caught.
    Button(core::ButtonType::OptionsRebind, 6).CallEvent();
    Frame();
    input_.SetButton("key_return", true);
    Frame();
    EXPECT_EQ(Text("bind_6"), "Trailer: Return");
    EXPECT_FALSE(input.GetMenuConfirm());
    input_.SetButton("key_return", false);
    Button(core::ButtonType::OptionsRebind, 1).CallEvent();

    // Leaving the screen drops a capture still waiting; reset brings the shipped keys back.
    screen_->GetComponent<OptionsScreenBehaviour>()->Closed();
    EXPECT_FALSE(input.IsCapturingRebind());
    Button(core::ButtonType::OptionsResetBindings, 0).CallEvent();
    Frame();
    EXPECT_EQ(Text("bind_0"), "Steer left: A / Left");
}

TEST(OptionsScreenText, ValuesAndBindingNames) {
    using B = OptionsScreenBehaviour;
    EXPECT_EQ(B::ValueText(OptionSetting::SteerSensitivity, 0.25f), "0.25x");
    EXPECT_EQ(B::ValueText(OptionSetting::FieldOfView, 72.5f), "72\u00b0");
    EXPECT_EQ(B::ValueText(OptionSetting::MusicVolume, 0.7f), "70%");
    EXPECT_EQ(B::ValueText(OptionSetting::CameraAngle, 9.0f), "Full View Camera");  // bad angle reads 0
    EXPECT_EQ(B::BindingText({InputType::Key, {"key_left_shift", "key_space"}, {}}), "L Shift / Space");
    EXPECT_EQ(B::BindingText({InputType::Key, {"pad_leftshoulder"}, {}}), "Pad Leftshoulder");
    EXPECT_EQ(B::BindingText({InputType::Axis, {}, {"-pad_leftx"}}), "Pad Leftx -");
    EXPECT_EQ(B::BindingText({InputType::Key, {}, {}}), "none");
}

}  // namespace
}  // namespace hv::controls
