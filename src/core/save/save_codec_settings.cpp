#include "core/save/save_codec_settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/save/save_error.h"
#include "core/save/utf16.h"
#include "engine/core/log.h"

namespace hv::core {

std::optional<std::string> SaveCodecSettings::Problem() const {
    if (encryptionKey.empty()) return "the encryption key is empty";
    for (const char16_t c : encryptionKey)
        if (c >= 0xD800 && c <= 0xDFFF) return "the encryption key has characters outside the basic plane";
    if (iterationLimit < 1) return "the iteration limit must be at least 1";
    return std::nullopt;
}

std::optional<SaveCodecSettings> SaveCodecSettings::FromJson(std::string_view json) {
    try {
        const auto doc = nlohmann::json::parse(json);
        SaveCodecSettings settings;
        settings.encryptionKey = Utf8ToUtf16(doc.at("encryptionKey").get<std::string>());
        settings.iterationLimit = doc.at("iterationLimit").get<int>();
        if (auto problem = settings.Problem()) {
            log::Error("Save codec settings are unusable: {}", *problem);
            return std::nullopt;
        }
        return settings;
    } catch (const std::exception& e) {
        log::Error("Save codec settings could not be read: {}", e.what());
        return std::nullopt;
    }
}

std::optional<SaveCodecSettings> SaveCodecSettings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Error("Save codec settings file {} could not be opened", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str());
}

}  // namespace hv::core
