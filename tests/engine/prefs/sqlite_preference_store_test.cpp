#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cmath>
#include <limits>

#include "engine/prefs/child_process.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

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
// (Flush waits for each one's writer, so the next connection sees the file as it then is.)
TEST(SqlitePreferenceStore, SaveLeavesKeysItDidNotChange) {
    test::TempDir dir;
    SqlitePreferenceStore game(dir.path());
    game.SetInt("coins", 10);
    ASSERT_TRUE(game.Flush());

    SqlitePreferenceStore tool(dir.path());
    tool.SetString("name", "from the tool");
    ASSERT_TRUE(tool.Flush());

    game.SetInt("coins", 11);
    ASSERT_TRUE(game.Flush());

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

// What a store opened in `dir` shows and whether it can save, as one line.
std::string OpenAndTrySaving(const std::filesystem::path& dir) {
    SqlitePreferenceStore store(dir);
    std::string report = "persistent=" + std::to_string(store.IsPersistent()) +
                         " coins=" + std::to_string(store.GetInt("coins", -1));
    store.SetInt("coins", 5);
    const bool saved = store.Flush();
    return report + " saved=" + std::to_string(saved) + " problem=" + store.SaveProblem();
}

// The progress on disk is fine; the player sees it and is told it cannot be saved. The store runs in
// a child process as an ordinary user, because root writes through permission bits.
TEST(SqlitePreferenceStore, ReadOnlyDirectoryShowsTheProgressAndSaysItCannotSave) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(dir.path());
        store.SetInt("coins", 4);
        ASSERT_TRUE(store.Save());
    }
    const std::string before = test::ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string report = test::RunInChild([&] {
        if (!test::LeaveRoot()) return std::string("could not leave root");
        return OpenAndTrySaving(dir.path());
    });
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(report, "persistent=0 coins=4 saved=0 problem=the data folder is read-only");
    EXPECT_EQ(test::ReadBytes(file), before);
    EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetInt("coins"), 4);
}

// A file-size limit of zero makes every write that would grow a file fail, as a full disk does.
TEST(SqlitePreferenceStore, FullDiskShowsTheProgressAndSaysItCannotSave) {
    test::TempDir dir;
    {
        SqlitePreferenceStore store(dir.path());
        store.SetInt("coins", 4);
        ASSERT_TRUE(store.Save());
    }
    const auto limitFileSize = [](rlim_t soft) {
        signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = soft;
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    EXPECT_EQ(test::RunInChild([&] {
                  if (!limitFileSize(0)) return std::string("no limit");
                  return OpenAndTrySaving(dir.path());
              }),
              "persistent=0 coins=4 saved=0 problem=the disk is full");

    // The disk fills up during the session: the save fails and says why, and works again once
    // there is room.
    EXPECT_EQ(test::RunInChild([&] {
                  SqlitePreferenceStore store(dir.path());
                  if (!store.IsPersistent()) return std::string("not opened");
                  const rlim_t unlimited = RLIM_INFINITY;
                  if (!limitFileSize(0)) return std::string("no limit");
                  store.SetString("log", std::string(20000, 'x'));
                  // The write happens on the store's writer thread; Flush waits for its outcome.
                  const bool full = store.Flush();
                  const std::string fullProblem = store.SaveProblem();
                  limitFileSize(unlimited);
                  const bool roomy = store.Flush();
                  return "saved=" + std::to_string(full) + " problem=" + fullProblem +
                         " | saved=" + std::to_string(roomy) + " problem=" + store.SaveProblem();
              }),
              "saved=0 problem=the disk is full | saved=1 problem=");
    SqlitePreferenceStore after(dir.path());
    EXPECT_EQ(after.GetInt("coins"), 4);
    EXPECT_EQ(after.GetString("log").size(), 20000u);
}

// A file that reads but refuses writes, on a full disk: no fresh store can be made, so the file stays
// where it is and its values are shown.
TEST(SqlitePreferenceStore, DamagedFileOnAFullDiskStaysAndIsShown) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE rows (key TEXT, type INTEGER, int_value INTEGER, real_value REAL,"
                           " text_value TEXT); INSERT INTO rows VALUES ('coins', 1, 4, NULL, NULL);"
                           "CREATE VIEW prefs AS SELECT * FROM rows",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = test::ReadBytes(file);
    EXPECT_EQ(test::RunInChild([&] {
                  signal(SIGXFSZ, SIG_IGN);
                  rlimit none{0, 0};
                  if (setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("no limit");
                  return OpenAndTrySaving(dir.path());
              }),
              "persistent=0 coins=4 saved=0 problem=the disk is full");
    EXPECT_EQ(test::ReadBytes(file), before);
}

}  // namespace
}  // namespace hv
