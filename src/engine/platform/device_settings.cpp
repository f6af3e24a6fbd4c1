/*
 * Turns the optional device.json into a DeviceSettings. The loader finds and reads the file, then
 * the parser walks the top-level fields and leaves lists and rectangles to two helpers. A bad
 * field does not stop the parse: it adds to a shared problem list, which the loader logs at the
 * end.
 */
#include "engine/platform/device_settings.h"

#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace hv {
namespace {

using Json = nlohmann::json;

// Collects into a local list and moves it to `out` only once the whole array has passed, so a
// failure leaves the caller's value as it was. An empty array passes.
bool ReadStrings(const Json& value, const char* field, std::vector<std::string>& out,
                 std::vector<DeviceSettingsProblem>& problems) {
    if (!value.is_array()) {
        problems.push_back({field, "expected a list of texts"});
        return false;
    }
    std::vector<std::string> strings;
    for (const Json& item : value) {
        if (!item.is_string()) {
            problems.push_back({field, "expected a list of texts"});
            return false;
        }
        strings.push_back(item.get<std::string>());
    }
    out = std::move(strings);
    return true;
}

std::optional<ScreenRect> ReadRect(const Json& value, std::vector<DeviceSettingsProblem>& problems) {
    // Four whole pixel numbers, as the phone's system answers; anything else is not a safe area.
    bool sound = value.is_array() && value.size() == 4;
    // `sound` is tested first, so get() runs only on integers; on a text it would throw. [0, 0,
    // 1080.0, 1920] fails at its third item, because the parser holds 1080.0 as a float.
    if (sound)
        for (const Json& v : value) sound = sound && v.is_number_integer() && v.get<long long>() >= 0;
    if (!sound) {
        problems.push_back({"safeArea",
                            "expected four whole numbers of pixels [x, y, width, height]; the "
                            "screen's own safe area is used"});
        return std::nullopt;
    }
    return ScreenRect{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                      value[3].get<float>()};
}

}  // namespace

DeviceSettings ParseDeviceSettings(std::string_view json, std::vector<DeviceSettingsProblem>& problems) {
    DeviceSettings settings;
    // With exceptions off, malformed text comes back as a discarded value, tested below, instead
    // of a throw.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back({"", "not a JSON object"});
        return settings;
    }
    for (const auto& [key, value] : root.items()) {
        if (key == "urlOpener") {
            std::vector<std::string> command;
            if (ReadStrings(value, "urlOpener", command, problems)) {
                // ReadStrings accepts an empty list, so that is ruled out before front() is
                // touched.
                if (command.empty() || command.front().empty())
                    problems.push_back({"urlOpener", "expected the program to run first"});
                else
                    settings.urlOpener = std::move(command);
            }
        } else if (key == "installedPackages") {
            // The result can be ignored: on failure the list stays empty and the problem is
            // already recorded.
            ReadStrings(value, "installedPackages", settings.installedPackages, problems);
        } else if (key == "safeArea") {
            settings.safeArea = ReadRect(value, problems);
        } else if (key == "density") {
            // The type test must come first, since get<double>() throws on a non-number.
            if (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() > 0.0)
                settings.density = value.get<float>();
            else
                problems.push_back({"density", "expected dots per inch, above 0"});
        } else {
            problems.push_back({key, "unknown field"});
        }
    }
    return settings;
}

DeviceSettings LoadDeviceSettingsLogged(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / DeviceSettings::kFileName;
    std::error_code error;
    // With an error_code the lookup does not throw; one that fails counts as a missing file.
    if (!std::filesystem::exists(file, error)) return {};
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        log::Error("Device settings {} could not be read; the desktop's defaults are used", file.string());
        return {};
    }
    std::vector<DeviceSettingsProblem> problems;
    DeviceSettings settings = ParseDeviceSettings(*text, problems);
    for (const DeviceSettingsProblem& p : problems)
        log::Error("Device settings {}{}{}: {}", file.string(), p.path.empty() ? "" : " at ", p.path,
                   p.message);
    return settings;
}

}  // namespace hv
