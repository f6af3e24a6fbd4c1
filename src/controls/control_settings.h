#pragma once

#include <map>
#include <optional>
#include <string>

#include "controls/button_map.h"

namespace hv {
class PreferenceStore;
}

namespace hv::controls {

// The player's control options, kept in the preference store under their own keys.
struct ControlSettings {
    static constexpr float kMinSensitivity = 0.25f, kMaxSensitivity = 3.0f;
    static constexpr float kMaxDeadZone = 0.9f;
    static constexpr float kMinFov = 40.0f, kMaxFov = 100.0f;

    float steerSensitivity = 1.0f;  // multiplies keyboard and controller steering
    float deadZone = 0.0f;  // fraction of stick and trigger travel read as rest, on top of the device's
    bool isRumbleEnabled = true;
    float cameraFieldOfView = 60.0f;  // degrees, vertical, for the full-view angles

    bool operator==(const ControlSettings&) const = default;
};

inline constexpr const char* kSteerSensitivityKey = "Controls_SteerSensitivity";
inline constexpr const char* kDeadZoneKey = "Controls_DeadZone";
inline constexpr const char* kRumbleKey = "Controls_Rumble";
inline constexpr const char* kCameraFovKey = "Controls_CameraFOV";
inline constexpr const char* kBindingsKey = "Controls_Bindings";

// Out-of-range or non-numeric values are logged and replaced by the nearest sound value; the stored
// value is left as it is until the player changes the setting.
ControlSettings LoadControlSettings(const PreferenceStore& prefs);
void SaveControlSettings(PreferenceStore& prefs, const ControlSettings& settings);
ControlSettings Sanitised(ControlSettings settings);

// Rebound layouts by logical input and column, stored as one JSON text.
using BindingOverrides = std::map<std::string, std::map<LayoutColumn, BindingLayout>>;
// A stored text that cannot be read is logged and left in the store untouched (a later version may read
// it); the game runs on the shipped layouts meanwhile.
BindingOverrides LoadBindingOverrides(const PreferenceStore& prefs);
void SaveBindingOverrides(PreferenceStore& prefs, const BindingOverrides& overrides);
void ApplyOverrides(ButtonMap& map, const BindingOverrides& overrides);

}  // namespace hv::controls
