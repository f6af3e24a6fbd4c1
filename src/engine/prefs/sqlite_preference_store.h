#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs_writer.h"
#include "engine/prefs/sqlite_handle.h"

namespace hv {

// Preferences kept in <dataDir>/prefs.sqlite3. Reads come from memory, so they see every change at once;
// Save() hands the changes made since the last Save to a writer thread, which writes them in one
// transaction (merging Saves that queue up while it writes), and returns without waiting for the disk.
// Flush() waits for the disk; the destructor flushes. When the directory or file cannot be used the
// store still works from memory and Save() returns false. Where no file exists yet (a first launch),
// the writer thread creates it, so the constructor never waits for the disk's syncs.
class SqlitePreferenceStore final : public MemoryPreferenceStore {
public:
    explicit SqlitePreferenceStore(const std::filesystem::path& dataDir);

    ~SqlitePreferenceStore() override;

    // Waits for a first launch's new file to be made (see the constructor).
    bool IsPersistent() const;
    const std::filesystem::path& FilePath() const { return file_; }
    // Changes made since the last Save, not yet handed to the writer.
    bool HasUnsavedChanges() const { return clearAll_ || !changedKeys_.empty(); }
    std::string SaveProblem() const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Never waits for the disk; false when the changes cannot reach it (no file, or the last write
    // failed and is tried again with this Save).
    bool Save() override;
    // Saves and waits until everything saved so far is on disk (at quit and when the game loses focus).
    bool Flush() override;

private:
    void MarkChanged(std::string_view key);
    bool LoadAll(sqlite3* db);
    void LoadReadOnly();
    PrefsChanges TakeChanges();

    std::filesystem::path file_;
    // Before db_: opening the file fills it in.
    std::string saveProblem_;
    SqliteConnection db_;
    // Owns the connection once the values are read; null when the store runs from memory.
    std::unique_ptr<PrefsWriter> writer_;
    // Only changed keys are written, so a `haulvane prefs set` made while the game runs survives the
    // game's next Save unless the game changed that same key.
    std::set<std::string, std::less<>> changedKeys_;
    bool clearAll_ = false;
    bool reportedNoDisk_ = false;
};

}  // namespace hv
