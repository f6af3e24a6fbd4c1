/*
 * Runs the prefs subcommand in-process against a profile folder that does not exist at first,
 * checking exit codes, output and whether the folder appears. Bad arguments give 2, a key that is
 * not there 1, and success 0. The fixture is built anew for each test, so no test sees a profile
 * another one wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/prefs_command.h"
#include "engine/prefs/prefs_database_file.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

struct PrefsCommand : ::testing::Test {
    test::TempDir scratch{"prefs-cmd"};
    std::filesystem::path dir = scratch / "data";  // not made yet: some commands must not make it
    // The string is overwritten, not appended to, so one can serve several calls; what goes to the
    // error stream is dropped.
    int Run(const std::vector<std::string>& args, std::string* out = nullptr) {
        std::ostringstream o, e;
        const int code = RunPrefsSubcommand(dir, args, o, e);
        if (out != nullptr) *out = o.str();
        return code;
    }
};

TEST_F(PrefsCommand, BadArgumentsNeverCreateTheProfile) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"lst"},
        {"list", "extra"},
        {"get"},
        {"delete", "a", "b"},
        {"set", "Key"},
        {"set", "--int", "Key"},
        {"set", "--int", "--float", "Key", "1"},
        {"set", "--bogus", "Key", "1"},
        {"decode"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(std::filesystem::exists(dir)) << (args.empty() ? "(none)" : args[0]);
    }
}

TEST_F(PrefsCommand, ReadingAMissingProfileShowsItEmptyWithoutCreatingIt) {
    std::string out;
    EXPECT_EQ(Run({"list"}, &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run({"get", "Currency"}), 1);
    EXPECT_EQ(Run({"delete", "Currency"}), 1);
    EXPECT_EQ(Run({"decode", "SavedData_Settings"}), 1);
    EXPECT_FALSE(std::filesystem::exists(dir));

    // Writing creates it, and from then on the stored values are read.
    EXPECT_EQ(Run({"set", "--", "Greeting", "--hello"}), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / kPrefsFileName));
    EXPECT_EQ(Run({"get", "Greeting"}, &out), 0);
    // The -- ended the options, so --hello was stored as a value instead of being refused as an
    // unknown option; get adds the line break.
    EXPECT_EQ(out, "--hello\n");
}

}  // namespace
}  // namespace hv::app
