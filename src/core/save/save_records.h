#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/game/game_types.h"

namespace hv::core {

// The value's name is also the preference key its record is stored under.
enum class SaveDataTypes { SavedData_Levels = 0, SavedData_Settings = 1, SavedData_Analytics = 2 };

std::string_view SaveKeyName(SaveDataTypes type);
std::optional<SaveDataTypes> SaveTypeFromKey(std::string_view key);

struct SettingsStore {
    bool SoundEnabled = true;
    bool MusicEnabled = true;
    ControlMethods ControlMethod = ControlMethods::Joystick;
    bool IsRightHanded = true;

    SettingsStore() = default;
    // Handedness always starts right-handed; the player changes it afterwards.
    SettingsStore(bool soundEnabled, bool musicEnabled, ControlMethods controlMethod)
        : SoundEnabled(soundEnabled), MusicEnabled(musicEnabled), ControlMethod(controlMethod) {}

    bool operator==(const SettingsStore&) const = default;
};

struct AnalyticsStore {
    std::int32_t TotalPlays = 0;
    float TotalPlayTime = 0.0f;
    std::int32_t TotalLaunches = 0;
    std::int32_t TotalCompleted = 0;
    std::int32_t TotalFailed = 0;
    std::int32_t TotalSkipped = 0;
    std::int32_t TotalRetries = 0;
    std::int32_t LastSelectedVehicleID = 0;
    std::int32_t TotalLevelsUnlocked = 1;
    bool HasSeenIntroTutorial = false;
    bool HasSelectedControls = false;

    bool operator==(const AnalyticsStore&) const = default;
};

}  // namespace hv::core
