#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <map>
#include <random>

#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/temp_dir.h"

namespace hv {
namespace {
namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // name in the data directory -> bytes

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// A real store with enough rows to span many pages, as bytes.
std::string ValidStoreBytes() {
    test::TempDir dir;
    {
        SqlitePreferenceStore store(dir.path());
        for (int i = 0; i < 300; ++i)
            store.SetString("key" + std::to_string(i), std::string(400, 'a' + i % 26));
        store.Save();
    }
    return test::ReadBytes(dir.path() / "prefs.sqlite3");
}

std::string SqliteFileWith(const char* sql) {
    test::TempDir dir;
    auto file = dir.path() / "made.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return test::ReadBytes(file);
}

struct CorruptionCase {
    const char* name;
    std::function<Files()> make;
};

std::vector<CorruptionCase> Cases() {
    return {
        {"random_garbage",
         [] {
             return Files{{"prefs.sqlite3", RandomBytes(8192, 1)}};
         }},
        {"garbage_with_journals",
         [] {
             return Files{{"prefs.sqlite3", RandomBytes(4096, 2)},
                          {"prefs.sqlite3-wal", RandomBytes(5000, 3)},
                          {"prefs.sqlite3-journal", RandomBytes(700, 4)}};
         }},
        {"zero_length",
         [] {
             return Files{{"prefs.sqlite3", ""}};
         }},
        {"truncated_to_half",
         [] {
             std::string bytes = ValidStoreBytes();
             return Files{{"prefs.sqlite3", bytes.substr(0, bytes.size() / 2)}};
         }},
        {"truncated_inside_header",
         [] {
             return Files{{"prefs.sqlite3", ValidStoreBytes().substr(0, 60)}};
         }},
        {"pages_overwritten",
         [] {
             std::string bytes = ValidStoreBytes();
             std::string noise = RandomBytes(3 * 4096, 5);
             bytes.replace(8 * 4096, noise.size(), noise);
             return Files{{"prefs.sqlite3", bytes}};
         }},
        {"other_schema",
         [] {
             return Files{{"prefs.sqlite3", SqliteFileWith("CREATE TABLE players (id INTEGER, name TEXT);"
                                                           "INSERT INTO players VALUES (1, 'Ada');")}};
         }},
        {"prefs_table_missing_columns",
         [] {
             return Files{{"prefs.sqlite3", SqliteFileWith("CREATE TABLE prefs (key TEXT, value TEXT)")}};
         }},
    };
}

std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(PrefsCorruption, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Files original = c.make();
        for (const auto& [name, bytes] : original) test::WriteBytes(dir.path() / name, bytes);
        test::WriteBytes(dir.path() / "haulvane.log", "unrelated file");

        {
            SqlitePreferenceStore store(dir.path());
            ASSERT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.Keys().empty());
            store.SetInt("after_recovery", 1);
            ASSERT_TRUE(store.Save());
        }

        auto moved = MovedAside(dir.path());
        ASSERT_EQ(moved.size(), 1u);
        for (const auto& [name, bytes] : original) {
            std::string suffix = name.substr(std::string("prefs.sqlite3").size());
            fs::path kept = moved[0].string() + suffix;
            ASSERT_TRUE(fs::exists(kept)) << kept;
            EXPECT_EQ(test::ReadBytes(kept), bytes) << kept;
        }
        EXPECT_EQ(test::ReadBytes(dir.path() / "haulvane.log"), "unrelated file");

        // The fresh store is sound: reopening keeps its value and moves nothing else aside.
        SqlitePreferenceStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("after_recovery"), 1);
        EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
    }
}

TEST(PrefsCorruption, SecondDamageGetsItsOwnName) {
    test::TempDir dir;
    for (unsigned round = 0; round < 2; ++round) {
        test::WriteBytes(dir.path() / "prefs.sqlite3", RandomBytes(1000, round));
        SqlitePreferenceStore store(dir.path());
        EXPECT_TRUE(store.IsPersistent());
    }
    EXPECT_EQ(MovedAside(dir.path()).size(), 2u);
}

// A journal whose database is gone would be replayed into the new database.
TEST(PrefsCorruption, JournalWithoutDatabaseIsMovedAside) {
    test::TempDir dir;
    std::string wal = RandomBytes(3000, 9);
    test::WriteBytes(dir.path() / "prefs.sqlite3-wal", wal);
    {
        SqlitePreferenceStore store(dir.path());
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("x", 1);
        ASSERT_TRUE(store.Save());
    }
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.orphan-", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, "-wal") == 0) {
            EXPECT_EQ(test::ReadBytes(entry.path()), wal);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetInt("x"), 1);
}

}  // namespace
}  // namespace hv
