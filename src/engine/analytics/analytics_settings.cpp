/*
 * Turns the analytics settings JSON into an AnalyticsSettings, or into a list of problems. Loading
 * reads the text and passes it to the parser, which starts from the defaults and overwrites the
 * fields it finds. One table translates status names in both directions.
 */
#include "engine/analytics/analytics_settings.h"
#include "engine/core/settings_json.h"

#include <array>
#include <utility>

namespace hv::analytics {
namespace {

using Json = nlohmann::json;

// A new DependencyStatus needs a row here and a larger array size; without the row its name comes
// out as "?" and no setting can select it. The problem text for "status" lists these names
// separately.
constexpr std::array<std::pair<const char*, DependencyStatus>, 8> kStatusNames{{
    {"available", DependencyStatus::Available},
    {"disabled", DependencyStatus::UnavailableDisabled},
    {"invalid", DependencyStatus::UnavailableInvalid},
    {"missing", DependencyStatus::UnavailableMissing},
    {"permission", DependencyStatus::UnavailablePermission},
    {"update-required", DependencyStatus::UnavailableUpdateRequired},
    {"updating", DependencyStatus::UnavailableUpdating},
    {"other", DependencyStatus::UnavailableOther},
}};

}  // namespace

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text) {
    // The match is exact, so "Available" with a capital is not recognised.
    for (const auto& [name, status] : kStatusNames)
        if (text == name) return status;
    return std::nullopt;
}

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& [name, s] : kStatusNames)
        if (s == status) return name;
    return "?";
}

std::optional<AnalyticsSettings> ParseAnalyticsSettings(std::string_view json,
                                                        std::vector<SettingsProblem>& problems) {
    const std::optional<Json> root = OpenSettingsObject(json, problems);
    if (!root) return std::nullopt;
    // The caller's list may already hold problems from elsewhere. Comparing sizes makes only those
    // added here count: 2 before and 3 after means failure.
    const std::size_t before = problems.size();
    AnalyticsSettings s;
    SettingsFields r(*root, "", problems);
    r.Seconds("availableAfterSeconds", s.availableAfterSeconds);
    r.Seconds("installationIdAfterSeconds", s.installationIdAfterSeconds);
    if (const Json* value = r.Find("status")) {
        // The type is tested first because get<std::string> throws on a number or null; those end
        // in the same problem as an unknown name.
        const auto status =
            value->is_string() ? ParseDependencyStatus(value->get<std::string>()) : std::nullopt;
        if (status)
            s.status = *status;
        else
            r.Problem("status",
                      "expected one of available, disabled, invalid, missing, permission, update-required, "
                      "updating, other");
    }
    r.Bool("debugMode", s.debugMode);
    if (const Json* value = r.Find("deferralQueueLimit")) {
        // 1 and 1000000 pass, while 0, 2.5 and "10" are refused. The integer test has to come
        // first, since the conversion would cut 2.5 down to 2.
        if (value->is_number_integer() && value->get<long long>() >= 1 && value->get<long long>() <= 1000000)
            s.deferralQueueLimit = value->get<std::size_t>();
        else
            r.Problem("deferralQueueLimit", "expected a whole number from 1 to 1000000");
    }
    r.Unknown();
    // Checked after all the fields, so several mistakes are reported in one pass.
    if (problems.size() != before) return std::nullopt;
    return s;
}

std::optional<AnalyticsSettings> LoadAnalyticsSettingsFile(const std::filesystem::path& file,
                                                           std::vector<SettingsProblem>& problems) {
    const std::optional<std::string> text = ReadSettingsText(file, problems);
    // An unreadable file yields no settings at all; the defaults do not stand in for it.
    return text ? ParseAnalyticsSettings(*text, problems) : std::nullopt;
}

std::filesystem::path AnalyticsSettingsFile(const std::filesystem::path& contentDir) {
    return contentDir / "settings" / "analytics.json";
}

}  // namespace hv::analytics
