/*
 * Checks the preferences command by calling RunPrefsCommand in the same process, with string
 * streams standing for its output and error text. RunCli bundles the exit code with both texts,
 * and the tests also look into the store to see what the command did to it. The code is 0 on
 * success, 1 for a missing key, 2 for arguments or values that are refused, and 3 when saving
 * fails. The SQLite store is used only where a value has to survive reopening.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs_cli.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

using Type = PreferenceStore::Type;

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// The arguments start with the command word itself; there is no program name in front.
CliResult RunCli(PreferenceStore& store, std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunPrefsCommand(store, args, out, err);
    return {code, out.str(), err.str()};
}

// A store whose Save always fails, as on a read-only disk.
class UnsavableStore : public MemoryPreferenceStore {
public:
    bool Save() override { return false; }
};

TEST(PrefsCli, SetPicksTheType) {
    struct Case {
        std::vector<std::string> args;
        Type type;
        std::string shown;  // what `get` prints afterwards
    };
    // Without an option the text decides: whole numbers become Int, "0.25" and "1e3" Float, and
    // "12abc" or "nan" String. An option sets the type whether it comes before or after the key.
    // After "--" nothing is read as an option, so "--int" is stored as text.
    const Case cases[] = {
        {{"set", "k", "42"}, Type::Int, "42"},
        {{"set", "k", "-7"}, Type::Int, "-7"},
        {{"set", "k", "+7"}, Type::Int, "7"},
        {{"set", "k", "0.25"}, Type::Float, "0.25"},
        {{"set", "k", "1e3"}, Type::Float, "1000"},
        {{"set", "k", "12abc"}, Type::String, "12abc"},
        {{"set", "k", "nan"}, Type::String, "nan"},
        {{"set", "k", ""}, Type::String, ""},
        {{"set", "k", "Ada Lovelace"}, Type::String, "Ada Lovelace"},
        {{"set", "--string", "k", "42"}, Type::String, "42"},
        {{"set", "--float", "k", "3"}, Type::Float, "3"},
        {{"set", "k", "--int", "3"}, Type::Int, "3"},
        {{"set", "--", "k", "--int"}, Type::String, "--int"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Every row needs a fresh store, because the type a key already has would influence the
        // next set.
        MemoryPreferenceStore store;
        auto set = RunCli(store, c.args);
        ASSERT_EQ(set.code, 0) << set.err;
        EXPECT_EQ(store.TypeOf("k"), c.type);
        EXPECT_EQ(RunCli(store, {"get", "k"}).out, c.shown + "\n");
    }
}

TEST(PrefsCli, SetKeepsTheExistingType) {
    MemoryPreferenceStore store;
    store.SetFloat("volume", 1.0f);
    store.SetString("name", "x");
    store.SetInt("coins", 1);

    // On a new key "2" would become an Int, but volume is already a Float and stays one. In the
    // same way "5" stays text under name.
    EXPECT_EQ(RunCli(store, {"set", "volume", "2"}).code, 0);
    EXPECT_EQ(store.TypeOf("volume"), Type::Float);
    EXPECT_EQ(RunCli(store, {"set", "name", "5"}).code, 0);
    EXPECT_EQ(store.GetString("name"), "5");

    // "lots" cannot be read as an Int, so the command is refused and the old 1 is kept. Naming a
    // type with --string overrides the existing one.
    auto refused = RunCli(store, {"set", "coins", "lots"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(store.GetInt("coins"), 1);
    EXPECT_EQ(RunCli(store, {"set", "--string", "coins", "lots"}).code, 0);
    EXPECT_EQ(store.GetString("coins"), "lots");
}

TEST(PrefsCli, BadArgumentsGiveUsageAndCodeTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"get"},
        {"get", "a", "b"},
        {"set", "k"},
        {"set", "k", "v", "extra"},
        {"set", "--int", "k", "abc"},
        {"set", "--float", "k", "abc"},
        {"set", "--int", "--float", "k", "1"},
        {"set", "--bogus", "k", "1"},
        {"set", "k", "99999999999"},  // would silently round as a float
        {"delete"},
        {"list", "extra"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        MemoryPreferenceStore store;
        auto result = RunCli(store, args);
        EXPECT_EQ(result.code, 2);
        EXPECT_FALSE(result.err.empty());
        // A refused command must not write anything first: "set k v extra" may not leave v under
        // k.
        EXPECT_TRUE(store.Keys().empty());
    }
    MemoryPreferenceStore store;
    EXPECT_NE(RunCli(store, {"frobnicate"}).err.find("usage:"), std::string::npos);
}

TEST(PrefsCli, MissingKeyIsCodeOne) {
    MemoryPreferenceStore store;
    store.SetInt("present", 1);
    // The arguments are well formed here and only the key is absent, hence 1 and not 2.
    EXPECT_EQ(RunCli(store, {"get", "absent"}).code, 1);
    EXPECT_EQ(RunCli(store, {"delete", "absent"}).code, 1);
    EXPECT_TRUE(store.HasKey("present"));
}

TEST(PrefsCli, ListShowsEveryKeySortedOnePerLine) {
    MemoryPreferenceStore store;
    // Tabs separate the columns and a newline ends each row, so inside a value both are printed as
    // a backslash and a letter. Otherwise this one key would spread over two lines. It is also set
    // before "a.coins" so that the sorting shows.
    store.SetString("b.name", "two\nlines\tand a tab");
    store.SetInt("a.coins", 12);
    store.SetFloat("c.volume", 0.1f);
    store.SetString("d.empty", "");
    auto result = RunCli(store, {"list"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out,
              "a.coins\tint\t12\n"
              "b.name\tstring\ttwo\\nlines\\tand a tab\n"
              "c.volume\tfloat\t0.1\n"
              "d.empty\tstring\t\n");
    MemoryPreferenceStore empty;
    // An empty store prints nothing at all, not even a heading.
    EXPECT_EQ(RunCli(empty, {"list"}).out, "");
}

TEST(PrefsCli, SetAndDeleteAreSaved) {
    test::TempDir dir;
    {
        SqlitePreferenceStore store(dir.path());
        ASSERT_EQ(RunCli(store, {"set", "coins", "5"}).code, 0);
        ASSERT_EQ(RunCli(store, {"set", "gone", "x"}).code, 0);
        ASSERT_EQ(RunCli(store, {"delete", "gone"}).code, 0);
        // Looked at while the store is still open, so it is the commands that saved, not the
        // store's destruction.
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    // Opened after the first store has gone, so the values can only come from disk.
    SqlitePreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("coins"), 5);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST(PrefsCli, FailedSaveIsReported) {
    // The set itself is valid; only the Save that follows it returns false.
    UnsavableStore store;
    auto result = RunCli(store, {"set", "coins", "5"});
    EXPECT_EQ(result.code, 3);
    EXPECT_FALSE(result.err.empty());
}

}  // namespace
}  // namespace hv
