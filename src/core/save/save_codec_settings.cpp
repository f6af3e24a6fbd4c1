/*
 * Loads the scrambling key and iteration limit from JSON and checks them before anyone can use
 * them. LoadFile passes the file's text to FromJson, which builds the settings step by step and
 * runs Problem last; a failure at any stage is logged and gives no settings.
 */
#include "core/save/save_codec_settings.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/save/save_error.h"
#include "core/save/utf16.h"
#include "engine/core/log.h"

namespace hv::core {

std::optional<std::string> SaveCodecSettings::Problem() const {
    if (encryptionKey.empty()) return "the encryption key is empty";
    // A character beyond U+FFFF takes two units in this range, so U+1F600, stored as D83D DE00, is
    // refused at its first half.
    for (const char16_t c : encryptionKey)
        if (c >= 0xD800 && c <= 0xDFFF) return "the encryption key has characters outside the basic plane";
    if (iterationLimit < 1) return "the iteration limit must be at least 1";
    return std::nullopt;
}

std::optional<SaveCodecSettings> SaveCodecSettings::FromJson(std::string_view json, JsonProblem* problem) {
    // Returns the empty result so that each check can log, report and leave in one statement.
    // Logging comes first because the strings are moved from afterwards.
    const auto refuse = [&](std::string path, std::string message) -> std::optional<SaveCodecSettings> {
        log::Error("Save codec settings are unusable: {}{}{}", path, path.empty() ? "" : ": ", message);
        if (problem != nullptr) *problem = {std::move(path), std::move(message)};
        return std::nullopt;
    };
    // The last argument turns off parse exceptions; malformed text yields a discarded value
    // instead.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return refuse("", "not valid JSON");
    if (!doc.is_object()) return refuse("", "expected an object");
    const auto key = doc.find("encryptionKey");
    if (key == doc.end() || !key->is_string()) return refuse("encryptionKey", "expected a text");
    const auto limit = doc.find("iterationLimit");
    // A number written as 5.0 is a float to the parser and is refused too.
    if (limit == doc.end() || !limit->is_number_integer())
        return refuse("iterationLimit", "expected a whole number");
    SaveCodecSettings settings;
    try {
        settings.encryptionKey = Utf8ToUtf16(key->get<std::string>());
    } catch (const std::exception& e) {
        return refuse("encryptionKey", e.what());
    }
    // Read wide first, so that 3000000000 is refused here instead of being narrowed to a wrong
    // int.
    const auto wide = limit->get<long long>();
    if (wide < 1 || wide > std::numeric_limits<int>::max())
        return refuse("iterationLimit", "the iteration limit must be from 1 to " +
                                            std::to_string(std::numeric_limits<int>::max()));
    settings.iterationLimit = static_cast<int>(wide);
    // The limit has passed its check above, so only the key can still be at fault, hence the fixed
    // path.
    if (auto reason = settings.Problem()) return refuse("encryptionKey", *reason);
    return settings;
}

std::optional<SaveCodecSettings> SaveCodecSettings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Error("Save codec settings file {} could not be opened", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which FromJson then refuses as invalid JSON.
    text << in.rdbuf();
    return FromJson(text.str());
}

}  // namespace hv::core
