/*
 * Moves the player's control options and rebound layouts between the preference store and memory.
 * Numeric options pass through the same bounds on loading and on saving, so a damaged stored
 * number cannot reach the caller and a bad one cannot be written back. Rebindings travel as one
 * JSON text and are read entry by entry, so one malformed entry costs only itself. Loading the
 * rebindings changes no button map; ApplyOverrides does that as a separate step, on a map the
 * caller supplies.
 */
#include "controls/control_settings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace hv::controls {

namespace {

// Accepts a number stored as either float or int, so a whole value written as an int still counts.
// A missing key gives the fallback silently, since that is normal before the first save; only text
// is logged.
float ReadFloat(const PreferenceStore& prefs, const char* key, float fallback) {
    switch (prefs.TypeOf(key)) {
        case PreferenceStore::Type::None:
            return fallback;
        case PreferenceStore::Type::Float:
            return prefs.GetFloat(key, fallback);
        case PreferenceStore::Type::Int:
            return static_cast<float>(prefs.GetInt(key));
        case PreferenceStore::Type::String:
            break;
    }
    log::Warn("Control setting {} holds text, not a number; using {}", key, fallback);
    return fallback;
}

float Bounded(float value, float lo, float hi, float fallback, const char* what) {
    // This test has to come first: every ordered comparison with NaN is false, so NaN would pass
    // the range check below and be returned. Infinities also take the fallback here instead of
    // being clamped.
    if (!std::isfinite(value)) {
        log::Warn("Control setting {} is not a number; using {}", what, fallback);
        return fallback;
    }
    // A finite value moves to the nearer limit instead of the default: a steering sensitivity of 5
    // becomes 3, and 0.1 becomes 0.25.
    if (value < lo || value > hi) {
        const float bounded = std::clamp(value, lo, hi);
        log::Warn("Control setting {} = {} is out of range {}..{}; using {}", what, value, lo, hi, bounded);
        return bounded;
    }
    return value;
}

}  // namespace

ControlSettings Sanitised(ControlSettings s) {
    const ControlSettings d;
    s.steerSensitivity = Bounded(s.steerSensitivity, ControlSettings::kMinSensitivity,
                                 ControlSettings::kMaxSensitivity, d.steerSensitivity, kSteerSensitivityKey);
    s.deadZone = Bounded(s.deadZone, 0.0f, ControlSettings::kMaxDeadZone, d.deadZone, kDeadZoneKey);
    s.cameraFieldOfView = Bounded(s.cameraFieldOfView, ControlSettings::kMinFov, ControlSettings::kMaxFov,
                                  d.cameraFieldOfView, kCameraFovKey);
    return s;
}

ControlSettings LoadControlSettings(const PreferenceStore& prefs) {
    ControlSettings s;
    // Each member still holds its default when passed as the fallback, so the defaults live only
    // in ControlSettings.
    s.steerSensitivity = ReadFloat(prefs, kSteerSensitivityKey, s.steerSensitivity);
    s.deadZone = ReadFloat(prefs, kDeadZoneKey, s.deadZone);
    s.cameraFieldOfView = ReadFloat(prefs, kCameraFovKey, s.cameraFieldOfView);
    if (prefs.HasKey(kRumbleKey)) s.isRumbleEnabled = prefs.GetInt(kRumbleKey, 1) != 0;
    return Sanitised(s);
}

void SaveControlSettings(PreferenceStore& prefs, const ControlSettings& settings) {
    // Bounds a copy, so the caller's settings keep their values even when what is stored differs.
    const ControlSettings s = Sanitised(settings);
    prefs.SetFloat(kSteerSensitivityKey, s.steerSensitivity);
    prefs.SetFloat(kDeadZoneKey, s.deadZone);
    prefs.SetFloat(kCameraFovKey, s.cameraFieldOfView);
    prefs.SetInt(kRumbleKey, s.isRumbleEnabled ? 1 : 0);
    prefs.Save();
}

BindingOverrides LoadBindingOverrides(const PreferenceStore& prefs) {
    BindingOverrides overrides;
    if (!prefs.HasKey(kBindingsKey)) return overrides;
    const std::string text = prefs.GetString(kBindingsKey);
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object.
    // The one check below therefore covers broken text as well as valid JSON of the wrong shape.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        log::Error(
            "Stored key bindings ({}) are not readable; using the default bindings and keeping the "
            "stored text",
            kBindingsKey);
        return overrides;
    }
    for (const auto& [name, columns] : json.items()) {
        if (!columns.is_object()) {
            log::Warn("Stored bindings for {} are malformed; that input keeps its default", name);
            continue;
        }
        // Columns are judged one at a time, so a bad layout for one device family leaves the same
        // input's other columns in force.
        for (const auto& [columnName, layoutJson] : columns.items()) {
            LayoutColumn column;
            BindingLayout layout;
            std::string error;
            if (!ColumnFromName(columnName, column)) {
                log::Warn("Stored bindings for {} name an unknown layout \"{}\"", name, columnName);
            } else if (!LayoutFromJson(layoutJson, layout, error)) {
                log::Warn("Stored bindings for {} / {} are malformed ({}); keeping the default", name,
                          columnName, error);
            } else {
                overrides[name][column] = std::move(layout);
            }
        }
    }
    return overrides;
}

void SaveBindingOverrides(PreferenceStore& prefs, const BindingOverrides& overrides) {
    nlohmann::json json = nlohmann::json::object();
    // An input whose column map is empty writes nothing, because its JSON entry is created only
    // inside the inner loop.
    for (const auto& [name, columns] : overrides)
        for (const auto& [column, layout] : columns)
            json[name][std::string(ColumnName(column))] = LayoutToJson(layout);
    // Replaces the whole stored text, so the overrides passed in must hold every rebinding that is
    // to be kept.
    prefs.SetString(kBindingsKey, json.dump());
    prefs.Save();
}

void ApplyOverrides(ButtonMap& map, const BindingOverrides& overrides) {
    for (const auto& [name, columns] : overrides) {
        ButtonMapping* mapping = FindMapping(map, name);
        if (mapping == nullptr) {
            log::Warn("Stored bindings name an input the game does not read: {}", name);
            continue;
        }
        // Replaces the column's layout outright; columns without an override keep what the map
        // already held. Dropping an override therefore takes effect only when applied to a map
        // with the shipped layouts.
        for (const auto& [column, layout] : columns) mapping->Column(column) = layout;
    }
}

}  // namespace hv::controls
