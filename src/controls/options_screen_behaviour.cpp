/*
 * Keeps the options screen's labels in step with the live settings and key bindings, and passes
 * its button presses on to whoever owns the value. Awake looks the labels up by name; after that a
 * press goes through StepSetting or BeginRebind to the input manager, the camera manager, the
 * volume functions or the graphics preset, and Refresh reads the outcome back. No setting is
 * stored here: shown_ holds just the texts last written. A rebind capture ends inside
 * InputManager, so Update refreshes too in order to notice it.
 */
#include "controls/options_screen_behaviour.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "controls/camera_angles.h"
#include "controls/camera_manager.h"
#include "controls/control_settings.h"
#include "controls/graphics_preset.h"
#include "controls/input_manager.h"
#include "core/game/audio_levels.h"
#include "core/screens/screen_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_graphic.h"

namespace hv::controls {
namespace {

// The grid and range of one setting. kSteps is indexed by the OptionSetting value, so its rows
// must follow the order of that enum, and step must not be 0 because Stepped divides by it.
struct Step {
    float step, min, max;
};

// One press of - or + moves a setting by its step and stays on the step grid, so repeated presses
// never drift to values like 0.30000001.
constexpr Step kSteps[kOptionSettingCount] = {
    {0.25f, ControlSettings::kMinSensitivity, ControlSettings::kMaxSensitivity},
    {0.05f, 0.0f, ControlSettings::kMaxDeadZone},
    {5.0f, ControlSettings::kMinFov, ControlSettings::kMaxFov},
    {0.1f, 0.0f, 1.0f},
    {0.1f, 0.0f, 1.0f},
    {1.0f, 0.0f, float(kCameraAngleCount - 1)},
    {1.0f, float(GraphicsPreset::Low), float(GraphicsPreset::High)},
};

// Counts in whole steps, moves by one and rounds, so a value that starts off the grid lands on it.
// A volume of 0.42 stepped up is 4.2 + 1 = 5.2, rounded to 5, which gives 0.5. The clamp comes
// last, so a press at either end returns the limit itself.
float Stepped(OptionSetting setting, float value, bool up) {
    const Step& s = kSteps[static_cast<int>(setting)];
    const float next = std::round(value / s.step + (up ? 1.0f : -1.0f)) * s.step;
    return std::clamp(next, s.min, s.max);
}

// Null when the screen has no widget of that name or the widget holds no label; Refresh skips such
// entries.
ui::UiLabel* LabelOf(GameObject& screen, const std::string& name) {
    GameObject* widget = core::FindWidget(screen, name);
    return widget != nullptr ? widget->GetComponentInChildren<ui::UiLabel>(true) : nullptr;
}

// Underscores become spaces and the letter after each is capitalised: "left_shift" gives "Left
// Shift".
std::string Words(std::string_view name) {
    std::string out;
    bool start = true;
    for (char c : name) {
        if (c == '_') {
            out += ' ';
            start = true;
            continue;
        }
        // The cast to unsigned char is required: toupper is undefined for negative char values.
        out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = false;
    }
    return out;
}

// Prefixes are tested from the most specific to the least. "key_left_shift" has 'l' at index 4 and
// its next underscore at 8, so the rest is "shift" and the result "L Shift". The arrow key
// "key_left" lacks the second underscore, falls through to the plain key case and reads "Left".
std::string PlatformName(std::string_view name) {
    const bool inverted = name.starts_with('-');
    if (inverted) name.remove_prefix(1);
    std::string text;
    if (name.starts_with("key_left_") || name.starts_with("key_right_"))  // modifiers: "L Shift"
        text = std::string(name[4] == 'l' ? "L " : "R ") + Words(name.substr(name.find('_', 4) + 1));
    else if (name.starts_with("key_"))
        text = Words(name.substr(4));
    else if (name.starts_with("pad_"))
        text = "Pad " + Words(name.substr(4));
    else
        text = Words(name);
    return inverted ? text + " -" : text;
}

}  // namespace

OptionsScreenBehaviour::~OptionsScreenBehaviour() {
    // Covers destruction without a preceding OnDestroy, which clears the flag and so prevents a
    // second Unregister.
    if (registered_) core::OptionsScreenSeam::Unregister(this);
}

void OptionsScreenBehaviour::Awake() {
    // The result is kept because only the instance that got the registration may take it back.
    registered_ = core::OptionsScreenSeam::RegisterFirst(this);
    for (int i = 0; i < kOptionSettingCount; ++i)
        values_[i] = LabelOf(gameObject(), "value_" + std::string(kSettingNames[i]));
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        bindings_[i] = LabelOf(gameObject(), fmt::format("bind_{}", i));
}

void OptionsScreenBehaviour::OnDestroy() {
    if (registered_) core::OptionsScreenSeam::Unregister(this);
    registered_ = false;
}

void OptionsScreenBehaviour::OnEnable() {
    // An empty list never equals the 15 texts Refresh builds (7 settings and 8 bindings), so each
    // label found is written again when the screen appears.
    shown_.clear();
    Refresh();
}

void OptionsScreenBehaviour::Update() {
    Refresh();  // a capture ends by itself when a key is pressed; labels are only rewritten on change
}

// Asks the owner each time, so changes made outside this screen show up as well. Without an input
// or camera manager it falls back to the ControlSettings defaults, or to angle 0.
float OptionsScreenBehaviour::CurrentValue(OptionSetting setting) {
    const InputManager* input = InputManager::Instance();
    const CameraManager* camera = CameraManager::Instance();
    switch (setting) {
        case OptionSetting::SteerSensitivity:
            return input != nullptr ? input->Settings().steerSensitivity : ControlSettings{}.steerSensitivity;
        case OptionSetting::DeadZone:
            return input != nullptr ? input->Settings().deadZone : ControlSettings{}.deadZone;
        case OptionSetting::FieldOfView:
            return camera != nullptr ? camera->playerFieldOfView : ControlSettings{}.cameraFieldOfView;
        case OptionSetting::SoundVolume:
            return core::PlayerSoundVolume();
        case OptionSetting::MusicVolume:
            return core::PlayerMusicVolume();
        case OptionSetting::CameraAngle:
            return camera != nullptr ? static_cast<float>(camera->CameraAngle()) : 0.0f;
        case OptionSetting::Graphics:
            return static_cast<float>(CurrentGraphicsPreset());
    }
    return 0.0f;
}

// The index arrives as a plain number from the button, so it is checked before the cast to
// OptionSetting; a bad one is logged and changes nothing.
void OptionsScreenBehaviour::StepSetting(int index, bool up) {
    if (index < 0 || index >= kOptionSettingCount) {
        log::Warn("The options screen has no setting {}", index);
        return;
    }
    const auto setting = static_cast<OptionSetting>(index);
    InputManager* input = InputManager::Instance();
    CameraManager* camera = CameraManager::Instance();
    if (setting == OptionSetting::CameraAngle) {
        // The angles go round, as the camera button cycles them.
        if (camera == nullptr) return;
        // Stepping down adds count - 1 instead of subtracting 1, since % on a negative number
        // stays negative in C++. With four angles, down from 0 gives (0 + 3) % 4 = 3.
        const int angle = (camera->CameraAngle() + (up ? 1 : kCameraAngleCount - 1)) % kCameraAngleCount;
        camera->SetCameraAngle(angle, true);
    } else {
        const float value = Stepped(setting, CurrentValue(setting), up);
        switch (setting) {
            case OptionSetting::SteerSensitivity:
            case OptionSetting::DeadZone:
                if (input != nullptr) {
                    // SetControlSettings takes the whole set, so one field is changed in a copy
                    // and the others go back as they were.
                    ControlSettings settings = input->Settings();
                    (setting == OptionSetting::DeadZone ? settings.deadZone : settings.steerSensitivity) =
                        value;
                    input->SetControlSettings(settings);
                }
                break;
            case OptionSetting::FieldOfView:
                if (camera != nullptr) camera->SetPlayerFieldOfView(value);
                break;
            case OptionSetting::SoundVolume:
                core::SetPlayerSoundVolume(value);
                break;
            case OptionSetting::MusicVolume:
                core::SetPlayerMusicVolume(value);
                break;
            // Handled by the branch above; listed so that the switch names each setting.
            case OptionSetting::CameraAngle:
                break;
            case OptionSetting::Graphics:
                // Pressing + at the highest preset or - at the lowest clamps to the current value,
                // and then the preset is not chosen again.
                if (value != CurrentValue(setting))
                    ChooseGraphicsPreset(static_cast<GraphicsPreset>(static_cast<int>(value)),
                                         PreferenceStore::Instance());
                break;
        }
    }
    // Reads the value back from its owner, so the label shows what was actually accepted and not
    // what was asked for.
    Refresh();
}

// Only starts the capture. The input manager waits for the key, and the immediate Refresh puts the
// prompt on the button.
void OptionsScreenBehaviour::BeginRebind(int binding) {
    InputManager* input = InputManager::Instance();
    if (binding < 0 || binding >= static_cast<int>(kRebindableInputs.size()) || input == nullptr) return;
    // Bound in the column the player is using now: the keyboard's, or the controller family's.
    input->BeginRebindCapture(kRebindableInputs[binding].logicalName, input->ActiveColumn());
    Refresh();
}

void OptionsScreenBehaviour::ResetBindings() {
    if (InputManager* input = InputManager::Instance()) input->ResetBindings();
    Refresh();
}

// A capture left running would take the next key pressed after closing as a binding, and would
// keep menu navigation, confirm and the back key silent until then.
void OptionsScreenBehaviour::Closed() {
    if (InputManager* input = InputManager::Instance()) input->CancelRebindCapture();
}

std::string OptionsScreenBehaviour::ValueText(OptionSetting setting, float value) {
    switch (setting) {
        case OptionSetting::SteerSensitivity:
            return fmt::format("{:.2f}x", value);
        case OptionSetting::FieldOfView:
            return fmt::format("{:.0f}\u00b0", value);
        case OptionSetting::DeadZone:
        case OptionSetting::SoundVolume:
        case OptionSetting::MusicVolume:
            // Rounds instead of truncating: a product of 34.9999 reads 35%, where a plain cast
            // would print 34%.
            return fmt::format("{}%", static_cast<int>(std::lround(value * 100.0f)));
        case OptionSetting::CameraAngle:
            // The angle is passed through ValidCameraAngle before it indexes the table.
            return kCameraAngles[ValidCameraAngle(static_cast<int>(value))].name;
        case OptionSetting::Graphics:
            return GraphicsPresetName(value < 0.5f ? GraphicsPreset::Low : GraphicsPreset::High);
    }
    return "";
}

std::string OptionsScreenBehaviour::BindingText(const BindingLayout& layout) {
    // A layout is read through one of its two lists, chosen by its type; names in the other list
    // are not shown.
    const std::vector<std::string>& names = layout.type == InputType::Axis ? layout.axes : layout.keys;
    if (names.empty()) return "none";
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " / ") + PlatformName(name);
    return text;
}

// The index must lie within kRebindableInputs, as it does in Refresh's loop. The capture test
// comes before the layout lookup so the prompt replaces the old binding. "-" means there is no
// input manager, "none" that nothing is bound.
std::string OptionsScreenBehaviour::BindingCaption(int binding) const {
    const RebindableInput& entry = kRebindableInputs[binding];
    const InputManager* input = InputManager::Instance();
    if (input == nullptr) return fmt::format("{}: -", entry.caption);
    if (input->CapturingRebindName() == entry.logicalName)
        return fmt::format("{}: [FFD24A]press a key (Esc cancels)[-]", entry.caption);
    const BindingLayout* layout = input->ActiveLayout(entry.logicalName);
    return fmt::format("{}: {}", entry.caption, layout != nullptr ? BindingText(*layout) : "none");
}

// Builds all texts first, settings and then bindings, so the text of bindings_[0] is at index 7.
// The order must match the two writing loops below.
void OptionsScreenBehaviour::Refresh() {
    std::vector<std::string> texts;
    texts.reserve(kOptionSettingCount + bindings_.size());
    for (int i = 0; i < kOptionSettingCount; ++i)
        texts.push_back(
            ValueText(static_cast<OptionSetting>(i), CurrentValue(static_cast<OptionSetting>(i))));
    for (std::size_t i = 0; i < bindings_.size(); ++i) texts.push_back(BindingCaption(static_cast<int>(i)));
    // This runs every frame while the screen updates; stopping here leaves the labels untouched
    // when nothing differs.
    if (texts == shown_) return;
    for (int i = 0; i < kOptionSettingCount; ++i)
        if (values_[i] != nullptr) values_[i]->SetText("[b]" + texts[i] + "[/b]");
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i] != nullptr) bindings_[i]->SetText(texts[kOptionSettingCount + i]);
    shown_ = std::move(texts);
}

// Calling it again for the same screen adds no second behaviour.
void AttachOptionsScreen(GameObject& screen) {
    if (screen.GetComponent<OptionsScreenBehaviour>() == nullptr)
        screen.AddComponent<OptionsScreenBehaviour>();
}

}  // namespace hv::controls
