#include "engine/analytics/analytics_settings.h"
#include "engine/core/file_text.h"

#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

namespace hv::analytics {
namespace {

using Json = nlohmann::json;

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

bool ReadSeconds(const Json& value, const char* field, double& out,
                 std::vector<AnalyticsSettingsProblem>& problems) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
        problems.push_back({field, "expected a number of seconds, 0 or more"});
        return false;
    }
    out = value.get<double>();
    return true;
}

}  // namespace

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text) {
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
                                                        std::vector<AnalyticsSettingsProblem>& problems) {
    const std::size_t before = problems.size();
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back({"", "not a JSON object"});
        return std::nullopt;
    }
    AnalyticsSettings s;
    for (const auto& [key, value] : root.items()) {
        if (key == "availableAfterSeconds") {
            ReadSeconds(value, "availableAfterSeconds", s.availableAfterSeconds, problems);
        } else if (key == "installationIdAfterSeconds") {
            ReadSeconds(value, "installationIdAfterSeconds", s.installationIdAfterSeconds, problems);
        } else if (key == "status") {
            const auto status =
                value.is_string() ? ParseDependencyStatus(value.get<std::string>()) : std::nullopt;
            if (status)
                s.status = *status;
            else
                problems.push_back({"status",
                                    "expected one of available, disabled, invalid, missing, permission, "
                                    "update-required, updating, other"});
        } else if (key == "debugMode") {
            if (value.is_boolean())
                s.debugMode = value.get<bool>();
            else
                problems.push_back({"debugMode", "expected true or false"});
        } else if (key == "deferralQueueLimit") {
            if (value.is_number_integer() && value.get<long long>() >= 1 && value.get<long long>() <= 1000000)
                s.deferralQueueLimit = value.get<std::size_t>();
            else
                problems.push_back({"deferralQueueLimit", "expected a whole number from 1 to 1000000"});
        } else {
            problems.push_back({key, "unknown field"});
        }
    }
    if (problems.size() != before) return std::nullopt;
    return s;
}

std::optional<AnalyticsSettings> LoadAnalyticsSettingsFile(const std::filesystem::path& file,
                                                           std::vector<AnalyticsSettingsProblem>& problems) {
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        problems.push_back({"", "cannot be read"});
        return std::nullopt;
    }
    return ParseAnalyticsSettings(*text, problems);
}

std::filesystem::path AnalyticsSettingsFile(const std::filesystem::path& contentDir) {
    return contentDir / "settings" / "analytics.json";
}

}  // namespace hv::analytics
