/*
 * Turns records into storable text and back, with decoding undoing the encoding steps in reverse
 * order. The two directions treat failure differently: encoding catches exceptions, logs them and
 * returns empty text, while decoding lets them reach the caller and keeps empty text for the case
 * of no record.
 */
#include "core/save/save_codec.h"

#include "core/save/base64.h"
#include "core/save/nrbf_reader.h"
#include "core/save/nrbf_writer.h"
#include "core/save/record_objects.h"
#include "core/save/save_error.h"
#include "core/save/url_escape.h"
#include "core/save/utf16.h"
#include "core/save/xor_scramble.h"
#include "engine/core/log.h"

namespace hv::core {

// The scrambling works on 16-bit units, so the text is widened for it and turned back to UTF-8
// before escaping.
std::string SaveCodec::ScrambleAndEscape(std::string_view base64) const {
    std::u16string text = Utf8ToUtf16(base64);
    XorScramble(text, settings_.encryptionKey, settings_.iterationLimit);
    return UrlEscape(Utf16ToUtf8(text));
}

std::string SaveCodec::UnescapeAndUnscramble(std::string_view stored) const {
    std::u16string text = Utf8ToUtf16(UrlUnescape(stored));
    // The same call as when writing: applying XOR a second time with the same key and limit
    // restores the text, so changed settings make older records unreadable.
    XorScramble(text, settings_.encryptionKey, settings_.iterationLimit);
    return Utf16ToUtf8(text);
}

std::string SaveCodec::Encode(const nrbf::Object& record) const {
    GrowableBuffer buffer;
    try {
        buffer = nrbf::Write(record);
    } catch (const std::exception& e) {
        log::Error("Save data serialization failed! Reason: {}", e.what());
        return {};
    }
    std::string base64;
    try {
        // The whole buffer is encoded, including the padding after the message, which the reader
        // ignores.
        base64 = Base64Encode(buffer.WholeBuffer());
    } catch (const std::exception& e) {
        log::Error(
            "Current inventory is corrupted! It was not possible to convert the inventory to Base64 format! "
            "{}",
            e.what());
        return {};
    }
    try {
        return ScrambleAndEscape(base64);
    } catch (const std::exception& e) {
        log::Error("Save data serialization failed! Reason: {}", e.what());
        return {};
    }
}

std::string SaveCodec::Encode(const SettingsStore& settings) const {
    return Encode(ToObject(settings));
}
std::string SaveCodec::Encode(const AnalyticsStore& analytics) const {
    return Encode(ToObject(analytics));
}

std::optional<nrbf::Object> SaveCodec::DecodeObject(std::string_view stored) const {
    // Checked before any other work, so an oversized text costs nothing to refuse. Exactly 1048576
    // characters are still accepted.
    if (stored.size() > kMaxStoredLength)
        throw SaveDecodeError("stored text of " + std::to_string(stored.size()) + " characters is too long");
    const std::string base64 = UnescapeAndUnscramble(stored);
    if (base64.empty()) return std::nullopt;
    const std::vector<std::uint8_t> bytes = Base64Decode(base64);
    return nrbf::Read(bytes);
}

SettingsStore SaveCodec::DecodeSettings(std::string_view stored, const SettingsStore& fallback) const {
    const auto object = DecodeObject(stored);
    // The fallback stands in only when there is no record; a damaged one throws instead.
    return object ? SettingsFromObject(*object) : fallback;
}

AnalyticsStore SaveCodec::DecodeAnalytics(std::string_view stored, const AnalyticsStore& fallback) const {
    const auto object = DecodeObject(stored);
    return object ? AnalyticsFromObject(*object) : fallback;
}

}  // namespace hv::core
