/*
 * Translates review errors to the service's names and back through one table, so the two
 * directions cannot disagree. Parsing is looser than printing: it also takes lower case, hyphens
 * and two short words for success.
 */
#include "engine/review/in_app_review_sdk.h"

#include <array>
#include <utility>

namespace hv::review {
namespace {

constexpr std::array<std::pair<ReviewError, std::string_view>, 6> kNames{{
    {ReviewError::None, "NO_ERROR"},
    {ReviewError::ApiNotAvailable, "API_NOT_AVAILABLE"},
    {ReviewError::PlayStoreNotFound, "PLAY_STORE_NOT_FOUND"},
    {ReviewError::InvalidRequest, "INVALID_REQUEST"},
    {ReviewError::InternalError, "INTERNAL_ERROR"},
    {ReviewError::NetworkError, "NETWORK_ERROR"},
}};

}  // namespace

std::string_view ReviewErrorName(ReviewError error) {
    for (const auto& [value, name] : kNames)
        if (value == error) return name;
    return "UNKNOWN";
}

// Writes `out` only when it returns true.
bool ParseReviewError(std::string_view name, ReviewError& out) {
    if (name == "ok" || name == "none") {
        out = ReviewError::None;
        return true;
    }
    for (const auto& [value, text] : kNames) {
        if (text.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i) {
            // "network-error" matches NETWORK_ERROR: the hyphen becomes an underscore and a to z
            // are raised by hand, independent of the locale.
            const char c = name[i] == '-' ? '_' : name[i];
            same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == text[i];
        }
        if (same) {
            out = value;
            return true;
        }
    }
    return false;
}

}  // namespace hv::review
