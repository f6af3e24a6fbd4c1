#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/save_codec_settings.h"

namespace hv {
class PreferenceStore;
}

namespace hv::core {

// The fields of a stored record ("SavedData_Settings" or "SavedData_Analytics") as a JSON object, for
// `haulvane prefs decode`. Nothing, with the reason in *error, when the key is not a record key, is
// not stored, or cannot be read.
std::optional<std::string> DecodeSavedRecordAsJson(const PreferenceStore& store, std::string_view key,
                                                   const SaveCodecSettings& codecSettings,
                                                   std::string* error);
// Uses the running save manager's codec settings, or else those of the content folder given to
// SetSaveCodecContentDirectory (the build's content folder until then).
std::optional<std::string> DecodeSavedRecordAsJson(const PreferenceStore& store, std::string_view key,
                                                   std::string* error);

void SetSaveCodecContentDirectory(const std::filesystem::path& contentDir);
std::filesystem::path SaveCodecSettingsFile(const std::filesystem::path& contentDir);

}  // namespace hv::core
