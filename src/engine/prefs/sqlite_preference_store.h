#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_handle.h"

namespace hv {

// Preferences kept in <dataDir>/prefs.sqlite3. Reads come from memory; Save() writes every change made
// since the last successful Save in one transaction. When the directory or file cannot be used the
// store still works from memory and Save() returns false.
class SqlitePreferenceStore final : public MemoryPreferenceStore {
public:
    explicit SqlitePreferenceStore(const std::filesystem::path& dataDir);

    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& FilePath() const { return file_; }
    bool HasUnsavedChanges() const { return clearAll_ || !changedKeys_.empty(); }
    std::string SaveProblem() const override { return saveProblem_; }

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

private:
    void MarkChanged(std::string_view key);
    bool LoadAll(sqlite3* db);
    void LoadReadOnly();
    bool WriteChanges();

    std::filesystem::path file_;
    // Before db_: opening the file fills it in.
    std::string saveProblem_;
    SqliteConnection db_;
    // Only changed keys are written, so a `haulvane prefs set` made while the game runs survives the
    // game's next Save unless the game changed that same key.
    std::set<std::string, std::less<>> changedKeys_;
    bool clearAll_ = false;
    bool reportedNoDisk_ = false;
};

}  // namespace hv
