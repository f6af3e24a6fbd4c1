#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/save/nrbf_object.h"
#include "core/save/save_codec_settings.h"
#include "core/save/save_records.h"

namespace hv::core {

// The text form of a stored record: binary object format in a zero-padded buffer, Base64, XOR
// scrambling with the key, URL escaping.
class SaveCodec {
public:
    // Stored texts longer than this are not decoded; no record of ours comes near it.
    static constexpr std::size_t kMaxStoredLength = 1 << 20;

    explicit SaveCodec(SaveCodecSettings settings) : settings_(std::move(settings)) {}
    const SaveCodecSettings& settings() const { return settings_; }

    // Empty text (logged) when the record cannot be encoded; callers then store nothing.
    std::string Encode(const nrbf::Object& record) const;
    std::string Encode(const SettingsStore& settings) const;
    std::string Encode(const AnalyticsStore& analytics) const;

    // Nothing for text that holds no record (empty, or empty once unscrambled). Throws
    // SaveDecodeError for anything that cannot be read.
    std::optional<nrbf::Object> DecodeObject(std::string_view stored) const;
    SettingsStore DecodeSettings(std::string_view stored, const SettingsStore& fallback) const;
    AnalyticsStore DecodeAnalytics(std::string_view stored, const AnalyticsStore& fallback) const;

    // The two text steps on their own, for tests and tools.
    std::string ScrambleAndEscape(std::string_view base64) const;
    std::string UnescapeAndUnscramble(std::string_view stored) const;

private:
    SaveCodecSettings settings_;
};

}  // namespace hv::core
