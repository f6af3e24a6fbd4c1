/*
 * Decodes one stored record and prints its fields as JSON text, without changing the store. The
 * shorter DecodeSavedRecordAsJson finds codec settings, from the running SaveDataManager or from a
 * file under the content directory, and passes them to the longer one, which does the checks and
 * the decoding. Failures go through Fail, which turns a message into an empty result. The content
 * directory is shared by the whole process, so it has to be set before the call that relies on it.
 */
#include "core/save/save_record_json.h"

#include <nlohmann/json.hpp>

#include "core/save/record_objects.h"
#include "core/save/save_codec.h"
#include "core/save/save_data_manager.h"
#include "engine/prefs/preference_store.h"

namespace hv::core {
namespace {

// Returns a reference to a static so that SetSaveCodecContentDirectory can assign through it.
// Without the build macro it starts as "content", relative to the working directory.
std::filesystem::path& ContentDirectory() {
#ifdef HAULVANE_CONTENT_DIR
    static std::filesystem::path dir = HAULVANE_CONTENT_DIR;
#else
    static std::filesystem::path dir = "content";
#endif
    return dir;
}

const char* ControlMethodName(ControlMethods m) {
    switch (m) {
        case ControlMethods::Joystick:
            return "Joystick";
        case ControlMethods::Tilt:
            return "Tilt";
        case ControlMethods::Wheel:
            return "Wheel";
    }
    // Reached only by a value outside the enum, such as an unexpected number cast to it.
    return "Unknown";
}

// ordered_json keeps the fields in the order written here, where the plain json type would sort
// them by name. A field added to the record shows up in the output only when it is also added
// here.
nlohmann::ordered_json ToJson(const SettingsStore& s) {
    return {{"SoundEnabled", s.isSoundEnabled},
            {"MusicEnabled", s.isMusicEnabled},
            {"ControlMethod", ControlMethodName(s.controlMethod)},
            {"IsRightHanded", s.isRightHanded}};
}

nlohmann::ordered_json ToJson(const AnalyticsStore& a) {
    return {{"TotalPlays", a.totalPlays},
            {"TotalPlayTime", a.totalPlayTime},
            {"TotalLaunches", a.totalLaunches},
            {"TotalCompleted", a.totalCompleted},
            {"TotalFailed", a.totalFailed},
            {"TotalSkipped", a.totalSkipped},
            {"TotalRetries", a.totalRetries},
            {"LastSelectedVehicleID", a.lastSelectedVehicleId},
            {"TotalLevelsUnlocked", a.totalLevelsUnlocked},
            {"HasSeenIntroTutorial", a.hasSeenIntroTutorial},
            {"HasSelectedControls", a.hasSelectedControls}};
}

// Lets a check report and leave in one statement; a caller that does not want the reason may pass
// null.
std::optional<std::string> Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

void SetSaveCodecContentDirectory(const std::filesystem::path& contentDir) {
    ContentDirectory() = contentDir;
}

std::filesystem::path SaveCodecSettingsFile(const std::filesystem::path& contentDir) {
    return contentDir / "settings" / "save_codec.json";
}

std::optional<std::string> DecodeSavedRecordAsJson(const PreferenceStore& store, std::string_view key,
                                                   const SaveCodecSettings& codecSettings,
                                                   std::string* error) {
    const auto type = SaveTypeFromKey(key);
    // SavedData_Levels is a known key but has no decoder here, so it is refused along with unknown
    // names. A backup key such as "SavedData_Settings_Unreadable" is refused too, since the name
    // must match exactly.
    if (!type || *type == SaveDataTypes::SavedData_Levels)
        return Fail(error,
                    std::string(key) + " is not a saved record (SavedData_Settings or SavedData_Analytics)");
    if (store.TypeOf(key) == PreferenceStore::Type::None)
        return Fail(error, std::string(key) + " is not stored");
    if (store.TypeOf(key) != PreferenceStore::Type::String)
        return Fail(error, std::string(key) + " is not stored as text");
    // Checked before the codec is built, as the SaveDataManager constructor does, so that bad
    // settings get a message of their own.
    if (auto problem = codecSettings.Problem()) return Fail(error, "unusable codec settings: " + *problem);
    try {
        const SaveCodec codec(codecSettings);
        const std::string text = store.GetString(key);
        // The second argument of each decoder is the same default record that SaveDataManager uses
        // for its loads.
        const auto json =
            *type == SaveDataTypes::SavedData_Settings
                ? ToJson(codec.DecodeSettings(text, SettingsStore{true, true, ControlMethods::Joystick}))
                : ToJson(codec.DecodeAnalytics(text, AnalyticsStore{}));
        return json.dump(2);
    } catch (const std::exception& e) {
        return Fail(error, std::string(key) + " cannot be read: " + e.what());
    }
}

std::optional<std::string> DecodeSavedRecordAsJson(const PreferenceStore& store, std::string_view key,
                                                   std::string* error) {
    // A manager that exists but has no codec also falls through to the settings file.
    if (const SaveDataManager* manager = SaveDataManager::Instance(); manager != nullptr && manager->codec())
        return DecodeSavedRecordAsJson(store, key, manager->codec()->settings(), error);
    const auto settings = SaveCodecSettings::LoadFile(SaveCodecSettingsFile(ContentDirectory()));
    if (!settings) return Fail(error, "save codec settings not found in " + ContentDirectory().string());
    return DecodeSavedRecordAsJson(store, key, *settings, error);
}

}  // namespace hv::core
