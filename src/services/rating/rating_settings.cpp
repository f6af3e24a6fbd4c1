/*
 * Turns settings/rating.json into RatingSettings. LoadRatingSettings finds and reads the file, and
 * ParseRatingSettings starts from the defaults and overwrites them field by field. A bad entry is
 * logged and skipped while the others still count, so reading does not stop at the first mistake.
 */
#include "services/rating/rating_settings.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace hv::rating {
namespace {

constexpr std::array<std::pair<RatingStore, std::string_view>, 7> kStores{{
    {RatingStore::GooglePlay, "GooglePlay"},
    {RatingStore::AmazonAppStore, "AmazonAppStore"},
    {RatingStore::GalaxyStore, "GalaxyStore"},
    {RatingStore::Uptodown, "Uptodown"},
    {RatingStore::OtherPortal, "OtherPortal"},
    {RatingStore::Apple, "Apple"},
    {RatingStore::Unknown, "Unknown"},
}};

}  // namespace

// The match is exact, including case: "Apple" is found, "apple" is not. On false, out is left as
// it was.
bool ParseRatingStore(std::string_view name, RatingStore& out) {
    for (const auto& [store, text] : kStores)
        if (text == name) {
            out = store;
            return true;
        }
    return false;
}

RatingSettings ParseRatingSettings(std::string_view json, std::string_view fileName) {
    RatingSettings out;
    // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
    // object, so the check below catches it together with arrays and plain values.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        log::Error("Rating settings {}: not a JSON object; the defaults stay", fileName);
        return out;
    }
    RatingLinkConfig& links = out.rating.links;
    // The pointers lead into out, so a match in the loop writes straight into the result. A new
    // plain text field needs just one more row here and a larger array size.
    const std::array<std::pair<std::string_view, std::string*>, 11> texts{{
        {"productName", &links.productName},
        {"companyName", &links.companyName},
        {"packageId", &links.packageId},
        {"appleStoreId", &links.appleStoreId},
        {"cleanStoreName", &links.cleanStoreName},
        {"googlePlayDevUrl", &links.googlePlayDevUrl},
        {"appleDevUrl", &links.appleDevUrl},
        {"uptodownDevUrl", &links.uptodownDevUrl},
        {"samsungDevUrl", &links.samsungDevUrl},
        {"uptodownAppUrl", &links.uptodownAppUrl},
        {"rateUrl", &links.rateUrlOverride},
    }};
    for (const auto& [key, value] : doc.items()) {
        // Names the entry in the log and leaves its field alone. For
        // {"store":"Apple","productName":5} the store becomes Apple, while productName is reported
        // as "not a text" and keeps its default.
        auto bad = [&, k = key](std::string_view why) {
            log::Error("Rating settings {} at {}: {}; the default stays", fileName, k, why);
        };
        if (key == "store") {
            RatingStore store = RatingStore::GooglePlay;
            if (value.is_string() && ParseRatingStore(value.get<std::string>(), store))
                out.rating.store = store;
            else
                bad("not one of GooglePlay, AmazonAppStore, GalaxyStore, Uptodown, OtherPortal, Apple, "
                    "Unknown");
            continue;
        }
        if (key == "moreGamesUrl") {
            if (value.is_string())
                links.moreGamesUrlOverride = value.get<std::string>();
            else
                bad("not a text");
            continue;
        }
        if (key == "simulatedReview") {
            if (!value.is_string()) {
                bad("not a text such as \"latency=0.5,ticket=ok,launch=ok\"");
                continue;
            }
            // A returned value is the reason for a refusal; an empty one means the options were
            // accepted.
            if (auto why = review::ApplySimulatedReviewOptions(value.get<std::string>(), out.review))
                bad(*why);
            continue;
        }
        // Set on a matching name even when the value has the wrong type, so such an entry is not
        // reported as unknown too.
        bool known = false;
        for (const auto& [name, field] : texts) {
            if (name != key) continue;
            known = true;
            if (value.is_string())
                *field = value.get<std::string>();
            else
                bad("not a text");
        }
        if (!known) bad("unknown field");
    }
    return out;
}

RatingSettings LoadRatingSettings(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / "settings" / "rating.json";
    std::error_code ec;
    // A missing file is normal and gives the defaults without a log line; only a file that exists
    // but cannot be read is an error. The error code keeps the check from throwing.
    if (!std::filesystem::exists(file, ec)) return {};
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        log::Error("Rating settings settings/rating.json cannot be read; the defaults stay");
        return {};
    }
    return ParseRatingSettings(*text, "settings/rating.json");
}

}  // namespace hv::rating
