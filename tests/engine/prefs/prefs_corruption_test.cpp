/*
 * Puts damaged, foreign or leftover files in a data directory, opens a SqlitePreferenceStore there
 * and checks that it still works and can save. The table-driven test takes its input from Cases():
 * each case builds its files as bytes, and the bytes found under the moved-aside name are later
 * compared with them. Helpers make those bytes by running a real store or SQLite in a temporary
 * directory of their own, then cutting or patching the result. Stores are closed by scope before a
 * test inspects or reopens what they wrote, because Save may return before the writer thread has
 * finished.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <random>

#include "engine/prefs/sqlite_preference_store.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace hv {
namespace {
namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // name in the data directory -> bytes

// The same seed gives the same bytes on every run, so a failing case can be repeated. Each draw
// contributes its low eight bits.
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
        // The inner scope closes the store before the file is read; the bytes taken straight after
        // Save could lack rows still with the writer.
        SqlitePreferenceStore store(dir.path());
        for (int i = 0; i < 300; ++i)
            store.SetString("key" + std::to_string(i), std::string(400, 'a' + i % 26));
        store.Save();
    }
    return test::ReadBytes(dir.path() / "prefs.sqlite3");
}

// Closes the connection before reading, so the bytes are those of a finished database. A failing
// statement is reported but the function still returns what the file holds.
std::string SqliteFileWith(const char* sql) {
    test::TempDir dir;
    auto file = dir.path() / "made.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return test::ReadBytes(file);
}

// ValidStoreBytes with one key changed inside the key index only: the index stays in order, so only
// a check that compares the index with the table sees it.
std::string IndexOutOfStepBytes() {
    test::TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    test::WriteBytes(file, ValidStoreBytes());
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    // SQLite itself gives this name to the index behind a key constraint in the table definition,
    // so its root page has to be looked up in the schema.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'", -1,
                       &query, nullptr);
    EXPECT_EQ(sqlite3_step(query), SQLITE_ROW);
    const long root = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::string bytes = test::ReadBytes(file);
    // SQLite numbers pages from 1, so root page 3 would start at byte 4096 * 2 = 8192.
    const std::size_t page = 4096 * static_cast<std::size_t>(root - 1);
    const std::size_t at = bytes.find("key150", page);
    // The same key text is also in the table's own pages. A match beyond this page would mean the
    // table was about to be patched instead; a failed search gives npos, which fails here too.
    EXPECT_LT(at, page + 4096) << "the index fits its root page";
    // Offset 5 is the final '0' of "key150". '/' is the character just before '0', so the new key
    // still falls between "key15" and "key151".
    bytes[at + 5] = '/';  // "key15/" sorts where "key150" did
    return bytes;
}

// The default expectation. It demands an empty store, so it has to run before the test adds a key
// or after that key is deleted.
void ExpectNothingCarried(const SqlitePreferenceStore& store) {
    EXPECT_TRUE(store.Keys().empty());
}

// The 300 rows of ValidStoreBytes.
void ExpectValidStoreRows(const SqlitePreferenceStore& store) {
    // The count shows that no row was lost, and the two samples check content: 150 % 26 is 20, a
    // run of 'u', and 299 % 26 is 13, a run of 'n'.
    EXPECT_EQ(store.Keys().size(), 300u);
    EXPECT_EQ(store.GetString("key150"), std::string(400, 'a' + 150 % 26));
    EXPECT_EQ(store.GetString("key299"), std::string(400, 'a' + 299 % 26));
}

struct CorruptionCase {
    const char* name;
    // A function rather than ready bytes, so the files are built while the case's trace is active
    // and a failure in building them is reported under its name.
    std::function<Files()> make;
    // What the fresh store holds: the rows of a damaged file whose table could still be read in full.
    std::function<void(const SqlitePreferenceStore&)> expectCarried = ExpectNothingCarried;
};

std::vector<CorruptionCase> Cases() {
    return {
        {"random_garbage",
         [] {
             return Files{{"prefs.sqlite3", RandomBytes(8192, 1)}};
         }},
        {"garbage_with_journals",
         [] {
             // Different seeds give the three files different contents, so a journal kept under
             // the wrong suffix fails the byte comparison.
             return Files{{"prefs.sqlite3", RandomBytes(4096, 2)},
                          {"prefs.sqlite3-wal", RandomBytes(5000, 3)},
                          {"prefs.sqlite3-journal", RandomBytes(700, 4)}};
         }},
        {"zero_length",
         [] {
             // SQLite accepts an empty file as a new database, yet the test expects this one to be
             // moved aside like the others.
             return Files{{"prefs.sqlite3", ""}};
         }},
        {"truncated_to_half",
         [] {
             std::string bytes = ValidStoreBytes();
             return Files{{"prefs.sqlite3", bytes.substr(0, bytes.size() / 2)}};
         }},
        {"truncated_inside_header",
         [] {
             // A SQLite header is 100 bytes long, so 60 bytes end inside it.
             return Files{{"prefs.sqlite3", ValidStoreBytes().substr(0, 60)}};
         }},
        {"pages_overwritten",
         [] {
             std::string bytes = ValidStoreBytes();
             std::string noise = RandomBytes(3 * 4096, 5);
             // Replaces bytes 32768 to 45055, which are pages 9 to 11, with noise of equal length.
             // The file size, the header and the position of later pages stay the same, so the
             // damage shows only when those pages are read.
             bytes.replace(8 * 4096, noise.size(), noise);
             return Files{{"prefs.sqlite3", bytes}};
         }},
        {"other_schema",
         [] {
             // A healthy database without a prefs table: only its schema tells it from a store.
             return Files{{"prefs.sqlite3", SqliteFileWith("CREATE TABLE players (id INTEGER, name TEXT);"
                                                           "INSERT INTO players VALUES (1, 'Ada');")}};
         }},
        {"prefs_table_missing_columns",
         [] {
             return Files{{"prefs.sqlite3", SqliteFileWith("CREATE TABLE prefs (key TEXT, value TEXT)")}};
         }},
        // Writing through such an index loses rows; the table itself is whole.
        {"index_out_of_step_with_table",
         [] {
             return Files{{"prefs.sqlite3", IndexOutOfStepBytes()}};
         },
         ExpectValidStoreRows},
        // These read fine but refuse every write.
        {"header_claims_a_newer_write_format",
         [] {
             std::string bytes = ValidStoreBytes();
             // Byte 18 of the header is the write version. SQLite treats a database with a value
             // above 2 there as read-only, while the read version in the next byte is untouched,
             // so the rows remain readable.
             bytes[18] = 3;
             return Files{{"prefs.sqlite3", bytes}};
         },
         ExpectValidStoreRows},
        {"view_in_place_of_the_table",
         [] {
             // The view offers the columns a store reads, but SQLite rejects inserts into a view
             // that has no trigger for them. The type column goes with the getters checked below:
             // 1 for int, 2 for float, 3 for string.
             return Files{{"prefs.sqlite3",
                           SqliteFileWith("CREATE TABLE old_prefs (key TEXT, type INTEGER, int_value INTEGER,"
                                          " real_value REAL, text_value TEXT);"
                                          "INSERT INTO old_prefs VALUES ('Currency', 1, 1200, NULL, NULL),"
                                          " ('name', 3, NULL, NULL, 'Ada'), ('volume', 2, NULL, 0.5, NULL);"
                                          "CREATE VIEW prefs AS SELECT * FROM old_prefs")}};
         },
         [](const SqlitePreferenceStore& store) {
             EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Currency", "name", "volume"}));
             EXPECT_EQ(store.GetInt("Currency"), 1200);
             EXPECT_EQ(store.GetString("name"), "Ada");
             // 0.5 is exact in binary, so plain equality holds after the trip through a REAL
             // column.
             EXPECT_EQ(store.GetFloat("volume"), 0.5f);
         }},
    };
}

// Lists one path for each database moved aside. Its -wal, -shm and -journal companions share the
// prefix and are left out, so the size of the result counts recoveries, not files.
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

// An ASSERT that fails here ends the whole loop, so later cases do not run.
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
            EXPECT_EQ(store.SaveProblem(), "");
            c.expectCarried(store);
            store.SetInt("after_recovery", 1);
            ASSERT_TRUE(store.Save());
        }

        auto moved = MovedAside(dir.path());
        ASSERT_EQ(moved.size(), 1u);
        for (const auto& [name, bytes] : original) {
            // Companions must keep their suffix behind the new name: "prefs.sqlite3-wal" yields
            // "-wal", and the database itself yields an empty suffix.
            std::string suffix = name.substr(std::string("prefs.sqlite3").size());
            fs::path kept = moved[0].string() + suffix;
            ASSERT_TRUE(fs::exists(kept)) << kept;
            EXPECT_EQ(test::ReadBytes(kept), bytes) << kept;
        }
        EXPECT_EQ(test::ReadBytes(dir.path() / "haulvane.log"), "unrelated file");

        // The fresh store is sound: reopening keeps its values and moves nothing else aside.
        SqlitePreferenceStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("after_recovery"), 1);
        // The expectations check the exact set of keys, so the test's own key has to go first. The
        // deletion is not saved.
        reopened.DeleteKey("after_recovery");
        c.expectCarried(reopened);
        EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
    }
}

// A link whose target is gone (a moved or unmounted folder) is kept, and the store starts afresh.
TEST(PrefsCorruption, DanglingLinkIsKeptAsideAndAFreshStoreStarts) {
    test::TempDir dir;
    // The folder "elsewhere" is never created, which leaves the link dangling.
    const fs::path target = dir.path() / "elsewhere" / "prefs.sqlite3";
    fs::create_symlink(target, dir.path() / "prefs.sqlite3");
    {
        SqlitePreferenceStore store(dir.path());
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("coins", 3);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_FALSE(fs::is_symlink(dir.path() / "prefs.sqlite3"));
    int links = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("prefs.sqlite3.dangling-", 0) != 0) continue;
        // symlink_status looks at the link itself; following it would report a missing file.
        ASSERT_TRUE(fs::is_symlink(entry.symlink_status()));
        EXPECT_EQ(fs::read_symlink(entry.path()), target);
        ++links;
    }
    EXPECT_EQ(links, 1);
    EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetInt("coins"), 3);
}

// A launch killed while building its first store leaves a scratch file named after its process.
TEST(PrefsCorruption, ScratchFilesOfEndedLaunchesAreCleared) {
    // Yields the id of a process that has certainly ended. The child leaves through _exit to skip
    // the test program's exit handlers, and waitpid reaps it, since an unreaped child still holds
    // its id.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    test::TempDir dir;
    const std::string dead = "prefs.sqlite3.new-" + std::to_string(ended);
    // The parent is another process that is still running, so its scratch files must survive.
    const std::string live = "prefs.sqlite3.new-" + std::to_string(getppid());
    // Besides the live process's files, two near misses must stay: a name with no process number,
    // and one with extra text after the ended process's number.
    const std::vector<std::string> kept = {live, live + "-journal", "prefs.sqlite3.new-notes",
                                           "prefs.sqlite3.new-" + std::to_string(ended) + ".bak"};
    for (const std::string& name : {dead, dead + "-journal", dead + "-wal"})
        test::WriteBytes(dir.path() / name, "scratch");
    for (const std::string& name : kept) test::WriteBytes(dir.path() / name, "scratch");

    SqlitePreferenceStore store(dir.path());
    EXPECT_TRUE(store.IsPersistent());
    for (const std::string& name : {dead, dead + "-journal", dead + "-wal"})
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

TEST(PrefsCorruption, SecondDamageGetsItsOwnName) {
    test::TempDir dir;
    for (unsigned round = 0; round < 2; ++round) {
        // The second round damages the store that the first round created; different seeds make
        // the two damaged files differ.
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
        // The prefix test runs first, so the name is long enough for size() - 4 not to wrap
        // around.
        if (name.rfind("prefs.sqlite3.orphan-", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, "-wal") == 0) {
            EXPECT_EQ(test::ReadBytes(entry.path()), wal);
            found = true;
        }
    }
    // Without this flag the loop would pass when no orphan file exists at all.
    EXPECT_TRUE(found);
    EXPECT_EQ(SqlitePreferenceStore(dir.path()).GetInt("x"), 1);
}

}  // namespace
}  // namespace hv
