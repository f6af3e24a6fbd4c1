#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/static_instance.h"
#include "engine/platform/device_info.h"

namespace hv {

// device.json in the data folder, optional: what this desktop answers where a phone's system would. A
// player or a test sets the program that opens links, the packages that count as installed, a safe
// area that simulates a notch and the screen density. Every field is optional. The game's launch reads
// it once and puts it in place for the run.
struct DeviceSettings : StaticInstance<DeviceSettings> {
    static constexpr const char* kFileName = "device.json";

    // The opener's program and leading arguments; the address is appended. Named here, it runs in any
    // run (headless too), since someone asked for it on purpose.
    std::optional<std::vector<std::string>> urlOpener;
    // Package names the installed-package query answers from.
    std::vector<std::string> installedPackages;
    // Pixels, origin bottom-left, as [x, y, width, height]; anything else falls back to the screen's own.
    std::optional<ScreenRect> safeArea;
    // Dots per inch, above 0.
    std::optional<float> density;
};

struct DeviceSettingsProblem {
    std::string path;  // the JSON field, "" for the whole text
    std::string message;
};

// Reads what it can: a field with a bad value is a problem and keeps its default, the others still count.
DeviceSettings ParseDeviceSettings(std::string_view json, std::vector<DeviceSettingsProblem>& problems);
// The data folder's device.json; a missing file is the defaults, an unreadable or bad one is logged
// (the file is left as it is) and its sound fields are used.
DeviceSettings LoadDeviceSettingsLogged(const std::filesystem::path& dataDir);

}  // namespace hv
