#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/prefs/prefs_database_file.h"
#include "engine/prefs/prefs_writer.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

// One step of a sequence of Saves: set, delete or clear everything.
struct Step {
    enum Kind { Set, Delete, ClearAll } kind;
    const char* key = "";
    int value = 0;
};

PrefsChanges ChangesOf(const Step& step) {
    PrefsChanges changes;
    if (step.kind == Step::ClearAll) changes.clearAll = true;
    if (step.kind == Step::Set) changes.values.emplace(step.key, step.value);
    if (step.kind == Step::Delete) changes.values.emplace(step.key, std::nullopt);
    return changes;
}

std::string Describe(const PrefsChanges& changes) {
    std::string text = changes.clearAll ? "clear;" : "";
    for (const auto& [key, value] : changes.values)
        text += key + (value ? "=" + std::to_string(std::get<int>(*value)) : "-") + ";";
    return text;
}

// Saves merged while the writer is busy must write what the Saves would have written one by one.
TEST(PrefsWriter, MergedSavesEqualTheSavesInOrder) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* merged;
    };
    const std::vector<Case> cases = {
        {"later value wins", {{Step::Set, "a", 1}, {Step::Set, "a", 2}}, "a=2;"},
        {"delete after set", {{Step::Set, "a", 1}, {Step::Delete, "a"}}, "a-;"},
        {"set after delete", {{Step::Delete, "a"}, {Step::Set, "a", 3}}, "a=3;"},
        {"clear drops earlier keys",
         {{Step::Set, "a", 1}, {Step::ClearAll}, {Step::Set, "b", 2}},
         "clear;b=2;"},
        {"clear stays after later sets",
         {{Step::ClearAll}, {Step::Set, "a", 1}, {Step::Delete, "b"}},
         "clear;a=1;b-;"},
        {"other keys kept", {{Step::Set, "a", 1}, {Step::Set, "b", 2}, {Step::Delete, "a"}}, "a-;b=2;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsChanges merged;
        for (const Step& step : c.steps) merged.Absorb(ChangesOf(step));
        EXPECT_EQ(Describe(merged), c.merged);
    }
}

// Many quick Saves (faster than the disk): reads see each new value at once, and a quit (the store
// closing) writes the last of them, as another launch reads back.
TEST(PrefsWriter, ReadsSeeSavesAtOnceAndQuitWritesThemAll) {
    test::TempDir dir("prefs-writer");
    constexpr int kSaves = 300;
    {
        SqlitePreferenceStore store(dir.path());
        ASSERT_TRUE(store.IsPersistent());
        for (int i = 1; i <= kSaves; ++i) {
            if (i % 50 == 0) store.DeleteAll();
            store.SetInt("coins", i);
            store.SetString("truck", "truck " + std::to_string(i));
            if (i % 2 == 0) {
                store.SetFloat("odometer", static_cast<float>(i) * 0.25f);
            } else {
                store.DeleteKey("odometer");
            }
            ASSERT_TRUE(store.Save());
            ASSERT_EQ(store.GetInt("coins"), i);
            ASSERT_EQ(store.GetString("truck"), "truck " + std::to_string(i));
            ASSERT_EQ(store.HasKey("odometer"), i % 2 == 0);
        }
        // Set but never saved: stays out of the file, as before the writer thread.
        store.SetInt("unsaved", 1);
    }
    SqlitePreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"coins", "odometer", "truck"}));
    EXPECT_EQ(reopened.GetInt("coins"), kSaves);
    EXPECT_EQ(reopened.GetString("truck"), "truck " + std::to_string(kSaves));
    EXPECT_EQ(reopened.GetFloat("odometer"), static_cast<float>(kSaves) * 0.25f);
}

// Flush is what the game calls when it loses focus: once it returns, another process reading the file
// (a `haulvane prefs get`, or the next launch after a kill) sees everything saved.
TEST(PrefsWriter, FlushPutsEverySaveOnDiskWhileTheStoreStaysOpen) {
    test::TempDir dir("prefs-writer");
    SqlitePreferenceStore game(dir.path());
    for (int i = 1; i <= 20; ++i) {
        game.SetInt("coins", i);
        game.SetInt("key" + std::to_string(i), i);
        ASSERT_TRUE(game.Save());
    }
    ASSERT_TRUE(game.Flush());
    SqlitePreferenceStore reader(dir.path());
    EXPECT_EQ(reader.GetInt("coins"), 20);
    EXPECT_EQ(reader.Keys().size(), 21u);
    EXPECT_TRUE(game.Flush());  // nothing new: still true
}

// A first launch's file is made on the writer thread: Saves handed over before it exists touch no disk,
// wait in memory and land once it does, as the Saves would have written them one by one.
TEST(PrefsWriter, SavesMadeWhileTheFirstFileIsCreatedLandInOrderOnceItIs) {
    test::TempDir dir("prefs-writer");
    const std::filesystem::path file = dir.path() / kPrefsFileName;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    {
        PrefsWriter writer(
            [&](std::string& reason) {
                released.wait();
                return OpenPrefsDatabase(dir.path(), &reason);
            },
            file);
        for (const Step& step : std::vector<Step>{{Step::Set, "coins", 1},
                                                  {Step::Set, "truck", 2},
                                                  {Step::ClearAll},
                                                  {Step::Set, "coins", 3},
                                                  {Step::Delete, "truck"},
                                                  {Step::Set, "coins", 4}})
            writer.Submit(ChangesOf(step));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(writer.LastWriteFailed());
        release.set_value();
        EXPECT_TRUE(writer.WaitUntilOpen());
        EXPECT_TRUE(writer.Flush());
        writer.Submit(ChangesOf({Step::Set, "odometer", 5}));
    }  // the quit writes the last Save
    SqlitePreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"coins", "odometer"}));
    EXPECT_EQ(reopened.GetInt("coins"), 4);
    EXPECT_EQ(reopened.GetInt("odometer"), 5);
}

// When the first file cannot be made (a full disk), the store runs from memory: its Saves say they did
// not reach the disk, with the player's reason, and nothing is lost from memory.
TEST(PrefsWriter, FirstFileThatCannotBeMadeLeavesTheSavesInMemoryAndSaysWhy) {
    test::TempDir dir("prefs-writer");
    PrefsWriter writer(
        [](std::string& reason) {
            reason = "the disk is full";
            return SqliteConnection{};
        },
        dir.path() / kPrefsFileName);
    writer.Submit(ChangesOf({Step::Set, "coins", 1}));
    EXPECT_FALSE(writer.WaitUntilOpen());
    EXPECT_TRUE(writer.IsUnavailable());
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(writer.HasPending());
    EXPECT_EQ(writer.Problem(), "the disk is full");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kPrefsFileName));
}

}  // namespace
}  // namespace hv
