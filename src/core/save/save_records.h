/*
 * Defines the two records that are saved, their starting values and the keys they are stored
 * under. SaveDataManager compares whole records with the defaults, so equality has to cover every
 * field.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/game/game_types.h"

namespace hv::core {

// The value's name is also the preference key its record is stored under.
enum class SaveDataTypes { SavedData_Levels = 0, SavedData_Settings = 1, SavedData_Analytics = 2 };

// The view points at a string literal and stays valid; a value outside the enum gives an empty
// view.
std::string_view SaveKeyName(SaveDataTypes type);
std::optional<SaveDataTypes> SaveTypeFromKey(std::string_view key);

struct SettingsStore {
    bool isSoundEnabled = true;
    bool isMusicEnabled = true;
    ControlMethods controlMethod = ControlMethods::Joystick;
    bool isRightHanded = true;

    SettingsStore() = default;
    // Handedness always starts right-handed; the player changes it afterwards.
    SettingsStore(bool soundEnabled, bool musicEnabled, ControlMethods controlMethod)
        : isSoundEnabled(soundEnabled), isMusicEnabled(musicEnabled), controlMethod(controlMethod) {}

    // Being defaulted, it takes in a newly added field by itself.
    bool operator==(const SettingsStore&) const = default;
};

struct AnalyticsStore {
    std::int32_t totalPlays = 0;
    float totalPlayTime = 0.0f;
    std::int32_t totalLaunches = 0;
    std::int32_t totalCompleted = 0;
    std::int32_t totalFailed = 0;
    std::int32_t totalSkipped = 0;
    std::int32_t totalRetries = 0;
    std::int32_t lastSelectedVehicleId = 0;
    // Starts at 1, unlike the other counters.
    std::int32_t totalLevelsUnlocked = 1;
    bool hasSeenIntroTutorial = false;
    bool hasSelectedControls = false;

    bool operator==(const AnalyticsStore&) const = default;
};

}  // namespace hv::core
