#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "controls/button_map.h"
#include "core/seams/options_screen_seam.h"
#include "engine/core/component.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::controls {

// The settings the options screen steps, in the order of their buttons' parameters.
enum class OptionSetting {
    SteerSensitivity = 0,
    DeadZone,
    FieldOfView,
    SoundVolume,
    MusicVolume,
    CameraAngle,
    Graphics
};
inline constexpr int kOptionSettingCount = 7;

// A binding the options screen offers: the logical input and what the player calls it.
struct RebindableInput {
    const char* logicalName;
    const char* caption;
};
inline constexpr std::array<RebindableInput, 8> kRebindableInputs{{
    {"dpad_left", "Steer left"},
    {"dpad_right", "Steer right"},
    {"dpad_up", "Accelerate"},
    {"dpad_down", "Brake"},
    {"left_bumper", "Handbrake"},
    {"btn_top", "Camera"},
    {"right_bumper", "Trailer"},
    {"btn_right", "Siren"},
}};

// The options screen: steering sensitivity, dead zone, field of view, sound and music volume, the
// camera angle and the graphics preset, stepped with its - and + buttons, and the key and controller bindings
// ("Steer left: A"; pressed, the next key or controller button becomes the binding, Escape cancels). Every
// change takes effect at once and is saved by the manager that owns it. Its labels are found by name on the
// screen: "value_<setting>" for each setting's value and "bind_<n>" for each binding button.
class OptionsScreenBehaviour : public Component, public core::OptionsScreenSeam {
public:
    ~OptionsScreenBehaviour() override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void StepSetting(int setting, bool up) override;
    void BeginRebind(int binding) override;
    void ResetBindings() override;
    void Closed() override;

    // Text forms, shared with tests.
    static std::string ValueText(OptionSetting setting, float value);
    // "key_a" -> "A", "key_left_shift" -> "L Shift", "pad_dpleft" -> "Pad Dpleft", "-pad_leftx" ->
    // "Pad Leftx -"; several are joined with " / ", none reads "none".
    static std::string BindingText(const BindingLayout& layout);
    static constexpr std::string_view kSettingNames[kOptionSettingCount] = {
        "steer", "deadzone", "fov", "sound", "music", "camera", "graphics"};

    // The value a setting reads now, as the screen shows it.
    static float CurrentValue(OptionSetting setting);

private:
    void Refresh();
    std::string BindingCaption(int binding) const;

    std::array<ui::UiLabel*, kOptionSettingCount> values_{};
    std::array<ui::UiLabel*, kRebindableInputs.size()> bindings_{};
    std::vector<std::string> shown_;
    bool registered_ = false;
};

// Puts the behaviour on the options screen (the screen object the interface built for it).
void AttachOptionsScreen(GameObject& screen);

}  // namespace hv::controls
