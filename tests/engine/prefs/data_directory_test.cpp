/*
 * Checks how the data folder is derived from an XDG path and a home path passed in as plain
 * strings, either of which may be null.
 */
#include <gtest/gtest.h>

#include "engine/prefs/data_directory.h"

namespace hv {
namespace {

TEST(DataDirectory, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/ada", "/xdg/data/haulvane"},
        {nullptr, "/home/ada", "/home/ada/.local/share/haulvane"},
        {"", "/home/ada", "/home/ada/.local/share/haulvane"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/haulvane"},  // XDG rules: ignore relative
    };
    for (const auto& c : cases) {
        // Tells the row with a null value apart from the one with an empty string when a check
        // fails.
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(DataDirectoryFrom(c.xdg, c.home), std::filesystem::path(c.expected));
    }
}

TEST(DataDirectory, WithoutHomeStillGivesAnAbsolutePath) {
    // The fallback's exact place is left open; it only has to be absolute.
    auto dir = DataDirectoryFrom(nullptr, nullptr);
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_FALSE(dir.empty());
}

}  // namespace
}  // namespace hv
