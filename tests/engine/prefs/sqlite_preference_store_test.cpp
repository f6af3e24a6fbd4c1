#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/temp_dir.h"

namespace hv {
namespace {

using Type = PreferenceStore::Type;

struct RoundTripCase {
    const char* name;
    Type type;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string text = {};
};

std::vector<RoundTripCase> RoundTripCases() {
    std::string withNul("before\0after", 12);
    return {
        {"zero", Type::Int, 0},
        {"int_min", Type::Int, std::numeric_limits<int>::min()},
        {"int_max", Type::Int, std::numeric_limits<int>::max()},
        {"tiny_float", Type::Float, 0, std::numeric_limits<float>::denorm_min()},
        {"odd_float", Type::Float, 0, 0.1f},
        {"negative_zero", Type::Float, 0, -0.0f},
        {"infinity", Type::Float, 0, std::numeric_limits<float>::infinity()},
        {"empty", Type::String, 0, 0, ""},
        {"unicode", Type::String, 0, 0, "Łódź → 東京 🚚 Ελλάδα"},
        {"quote_and_sql", Type::String, 0, 0, "'); DROP TABLE prefs; --"},
        {"embedded_nul", Type::String, 0, 0, withNul},
        {"long", Type::String, 0, 0, std::string(3 * 1024 * 1024, 'x') + "end"},
        {"Ключ с пробелом", Type::String, 0, 0, "unicode key"},
    };
}

void Put(PreferenceStore& store, const RoundTripCase& c) {
    switch (c.type) {
        case Type::Int:
            store.SetInt(c.name, c.intValue);
            break;
        case Type::Float:
            store.SetFloat(c.name, c.floatValue);
            break;
        default:
            store.SetString(c.name, c.text);
    }
}

TEST(SqlitePreferenceStore, ValuesSurviveReopen) {
    test::TempDir dir;
    {
        SqlitePreferenceStore store(dir.path());
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& c : RoundTripCases()) Put(store, c);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }
    SqlitePreferenceStore reopened(dir.path());
    for (const auto& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(reopened.TypeOf(c.name), c.type);
        switch (c.type) {
            case Type::Int:
                EXPECT_EQ(reopened.GetInt(c.name), c.intValue);
                break;
            case Type::Float:
                // SQLite keeps integral reals as integers, so -0.0 returns as 0.0 (equal, sign lost).
                EXPECT_EQ(reopened.GetFloat(c.name), c.floatValue);
                break;
            default:
                EXPECT_EQ(reopened.GetString(c.name), c.text);
        }
    }
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
    EXPECT_EQ(reopened.Keys().size(), RoundTripCases().size() + 1);
}

TEST(SqlitePreferenceStore, ChangesReachTheDiskOnlyOnSave) {
    test::TempDir dir;
    {
        SqlitePreferenceStore store(dir.path());
        store.SetInt("kept", 1);
        store.SetInt("deleted", 2);
        store.SetString("also_deleted", "x");
        ASSERT_TRUE(store.Save());
        store.SetInt("kept", 99);
        store.DeleteKey("deleted");
        store.SetInt("unsaved", 3);
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    {
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"also_deleted", "deleted", "kept"}));
        EXPECT_EQ(store.GetInt("kept"), 1);
        store.DeleteKey("deleted");
        ASSERT_TRUE(store.Save());
        store.DeleteAll();
    }
    {
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"also_deleted", "kept"}));
        store.DeleteAll();
        store.SetInt("fresh", 5);  // set after DeleteAll, in the same Save
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"fresh"}));
    EXPECT_EQ(store.GetInt("fresh"), 5);
}

// The game and `haulvane prefs set` may have the file open at once; a Save writes only its own changes.
TEST(SqlitePreferenceStore, SaveLeavesKeysItDidNotChange) {
    test::TempDir dir;
    SqlitePreferenceStore game(dir.path());
    game.SetInt("coins", 10);
    ASSERT_TRUE(game.Save());

    SqlitePreferenceStore tool(dir.path());
    tool.SetString("name", "from the tool");
    ASSERT_TRUE(tool.Save());

    game.SetInt("coins", 11);
    ASSERT_TRUE(game.Save());

    SqlitePreferenceStore check(dir.path());
    EXPECT_EQ(check.GetInt("coins"), 11);
    EXPECT_EQ(check.GetString("name"), "from the tool");
}

// Rows the store does not understand stay in the file; a newer build may have written them.
TEST(SqlitePreferenceStore, UnknownRowsAreSkippedAndKept) {
    test::TempDir dir;
    {
        SqlitePreferenceStore store(dir.path());
        store.SetInt("known", 1);
        ASSERT_TRUE(store.Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs (key, type, int_value) VALUES ('future', 9, 1), "
                           "('huge', 1, 9000000000)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"known"}));
        store.SetInt("known", 2);
        ASSERT_TRUE(store.Save());
    }
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 3);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST(SqlitePreferenceStore, UnusableDirectoryRunsFromMemory) {
    test::TempDir dir;
    test::WriteBytes(dir.path() / "not-a-dir", "plain file");
    for (const auto& bad : {dir.path() / "not-a-dir", dir.path() / "not-a-dir" / "below"}) {
        SCOPED_TRACE(bad.string());
        SqlitePreferenceStore store(bad);
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("coins", 4);
        EXPECT_EQ(store.GetInt("coins"), 4);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(test::ReadBytes(dir.path() / "not-a-dir"), "plain file");
    }
}

TEST(SqlitePreferenceStore, MissingDirectoryIsCreated) {
    test::TempDir dir;
    auto nested = dir.path() / "a" / "b";
    SqlitePreferenceStore store(nested);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.sqlite3"));
}

TEST(SqlitePreferenceStore, ReadOnlyDirectoryRunsFromMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    test::TempDir dir;
    {
        SqlitePreferenceStore store(dir.path());
        store.SetInt("coins", 4);
        ASSERT_TRUE(store.Save());
    }
    auto before = test::ReadBytes(dir.path() / "prefs.sqlite3");
    std::filesystem::permissions(dir.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        SqlitePreferenceStore store(dir.path());
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("coins", 5);
        EXPECT_FALSE(store.Save());
    }
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(test::ReadBytes(dir.path() / "prefs.sqlite3"), before);
    EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetInt("coins"), 4);
}

}  // namespace
}  // namespace hv
