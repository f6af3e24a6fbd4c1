/*
 * Checks ParseDeviceSettings on one complete JSON text and on a table of single mistakes. The
 * parser always hands back settings; what it could not use is listed in problems, each with the
 * path of the field at fault, and that field stays unset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/device_settings.h"

namespace hv {
namespace {

TEST(DeviceSettingsTest, ReadsEveryFieldAndKeepsDefaultsForBadOnes) {
    std::vector<DeviceSettingsProblem> problems;
    const DeviceSettings full = ParseDeviceSettings(
        R"({"urlOpener": ["/usr/bin/stub", "--new-tab"], "installedPackages": ["com.torvik.racer"],
            "safeArea": [80, 0, 1120, 720], "density": 401.5})",
        problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_TRUE(full.urlOpener);
    EXPECT_EQ(*full.urlOpener, (std::vector<std::string>{"/usr/bin/stub", "--new-tab"}));
    EXPECT_EQ(full.installedPackages, std::vector<std::string>{"com.torvik.racer"});
    ASSERT_TRUE(full.safeArea);
    EXPECT_FLOAT_EQ(full.safeArea->x, 80.0f);
    EXPECT_FLOAT_EQ(full.safeArea->width, 1120.0f);
    EXPECT_FLOAT_EQ(*full.density, 401.5f);

    struct Case {
        const char* json;
        const char* problemPath;
    };
    // Each row holds one mistake and must give exactly one problem. The path is empty when the
    // whole text is at fault, as with a list or broken JSON. An unknown key such as "notch" is
    // reported under its own name.
    for (const Case c :
         {Case{R"({"safeArea": [0, 0, 1280]})", "safeArea"},  // three values: the screen's own
          Case{R"({"safeArea": [0, 0, 1280, 720.5]})", "safeArea"}, Case{R"({"urlOpener": []})", "urlOpener"},
          Case{R"({"urlOpener": "xdg-open"})", "urlOpener"}, Case{R"({"density": 0})", "density"},
          Case{R"({"installedPackages": [1]})", "installedPackages"}, Case{R"({"notch": true})", "notch"},
          Case{"[1, 2]", ""}, Case{"{", ""}}) {
        // The list is shared by all rows, so it is emptied to count this row alone.
        problems.clear();
        const DeviceSettings s = ParseDeviceSettings(c.json, problems);
        ASSERT_EQ(problems.size(), 1u) << c.json;
        EXPECT_EQ(problems[0].path, c.problemPath) << c.json;
        EXPECT_FALSE(s.safeArea || s.urlOpener || s.density) << c.json;
        EXPECT_TRUE(s.installedPackages.empty()) << c.json;
    }
}

}  // namespace
}  // namespace hv
