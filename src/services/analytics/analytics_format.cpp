/*
 * Brings text into the form the analytics service accepts and recognises the event names it
 * reserves. FixFormatting replaces characters first and cuts afterwards, with the limit for each
 * kind taken from MaximumLength. IsReservedName compares exactly, so names should be formatted
 * before they are passed to it.
 */
#include "services/analytics/analytics_format.h"

#include <array>

#include "engine/core/log.h"

namespace hv::services {
namespace {

// Stored names of the service: byte for byte.
constexpr std::array<std::string_view, 14> kReservedNames{
    "app_clear_data",
    "app_uninstall",
    "app_update",
    "error",
    "first_open",
    "first_visit",
    "in_app_purchase",
    "notification_dismiss",
    "notification_foreground",
    "notification_open",
    "notification_receive",
    "os_update",
    "session_start",
    "user_engagement",
};

}  // namespace

// Limits count bytes, not characters, so accented text reaches them sooner.
std::size_t MaximumLength(FormatType type) {
    switch (type) {
        case FormatType::EventName:
        case FormatType::EventParameterName:
            return 40;
        case FormatType::EventParameterValue:
            return 100;
        case FormatType::UserPropertyName:
            return 24;
        case FormatType::UserPropertyValue:
            return 36;
    }
    return 24;
}

std::string FixFormatting(std::string_view input, FormatType type) {
    const bool keepDots = type == FormatType::EventParameterValue || type == FormatType::UserPropertyValue;
    std::string out;
    out.reserve(input.size());
    // "Level (1.5)" becomes "level__1_5_" as an event name and "level__1.5_" as a parameter value.
    // Bytes of multi-byte UTF-8 characters match none of the ASCII tests and pass through.
    for (char c : input) {
        if (c == ' ' || c == '(' || c == ')' || (c == '.' && !keepDots))
            out += '_';
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else
            out += c;
    }
    if (out.size() > MaximumLength(type)) {
        // Cut at a character boundary: half a UTF-8 character would make the whole text invalid.
        std::size_t keep = MaximumLength(type);
        while (keep > 0 && (static_cast<unsigned char>(out[keep]) & 0xC0) == 0x80) --keep;
        // With a limit of 24 and a three-byte character at bytes 22 to 24, the cut steps back to
        // 22 and drops that character whole.
        out.resize(keep);
    }
    return out;
}

bool IsReservedName(std::string_view name, bool checking) {
    if (!checking) return false;
    for (std::string_view reserved : kReservedNames) {
        if (name == reserved) {
            log::Error("{} is reserved for internal use and cannot be used as an event name!", name);
            return true;
        }
    }
    return false;
}

}  // namespace hv::services
