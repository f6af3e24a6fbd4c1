#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hv::core {

// How stored records are scrambled. Writing and reading must use the same values, so they come from
// content/settings/save_codec.json rather than from code.
struct SaveCodecSettings {
    std::u16string encryptionKey;  // 16-bit characters, as the scrambling works on them
    int iterationLimit = 0;

    // Non-empty key without surrogate halves (a scrambled surrogate would not survive UTF-8) and a
    // limit of at least 1. Returns the reason when not valid.
    std::optional<std::string> Problem() const;

    // Why a text was refused: the JSON path of the value at fault ("" for the whole text) and why.
    struct JsonProblem {
        std::string path;
        std::string message;
    };

    // From JSON text: {"encryptionKey": "...", "iterationLimit": N}. Logs and returns nothing when
    // the text is malformed or the values are unusable; `problem`, when given, receives the reason.
    static std::optional<SaveCodecSettings> FromJson(std::string_view json, JsonProblem* problem = nullptr);
    static std::optional<SaveCodecSettings> LoadFile(const std::filesystem::path& file);
};

}  // namespace hv::core
