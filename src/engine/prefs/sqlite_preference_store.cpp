#include "engine/prefs/sqlite_preference_store.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/prefs_database_file.h"

namespace hv {

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& dataDir)
    : file_(dataDir / kPrefsFileName) {
    // A first launch has nothing to read: the new file (made with several fsyncs) is created by the
    // writer thread while the game starts, and Saves made meanwhile wait for it in memory.
    if (PrefsDatabaseIsAbsent(dataDir)) {
        writer_ = std::make_unique<PrefsWriter>(
            [dataDir](std::string& reason) { return OpenPrefsDatabase(dataDir, &reason); }, file_);
        return;
    }
    db_ = OpenPrefsDatabase(dataDir, &saveProblem_);
    if (!db_) {
        if (saveProblem_.empty()) saveProblem_ = "the save file cannot be opened";
        LoadReadOnly();
    } else if (!LoadAll(db_.get())) {
        // Writing changes into a store we could not read would mix old rows with new ones.
        log::Error("Preferences will not be saved: reading {} failed: {}", file_.string(),
                   SqliteError(db_.get()));
        saveProblem_ = "the save file cannot be read";
        db_.reset();
        MemoryPreferenceStore::DeleteAll();
    }
    if (db_) writer_ = std::make_unique<PrefsWriter>(std::move(db_), file_);
}

// The writer writes every Save still queued before it stops; changes never saved stay unwritten, as
// they would with a store that writes at once.
SqlitePreferenceStore::~SqlitePreferenceStore() = default;

// A directory we cannot write to (a read-only home, a full disk) still shows the player's progress.
void SqlitePreferenceStore::LoadReadOnly() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    SqliteConnection reader = OpenPrefsDatabaseForReading(file_);
    if (reader && LoadAll(reader.get())) {
        log::Warn("Loaded preferences from {} read-only; changes stay in memory", file_.string());
        return;
    }
    log::Error("Could not read {} either; starting without the stored preferences, the file is left as it is",
               file_.string());
    MemoryPreferenceStore::DeleteAll();
}

bool SqlitePreferenceStore::LoadAll(sqlite3* db) {
    SqliteStatement select = Prepare(db, "SELECT key, type, int_value, real_value, text_value FROM prefs");
    if (!select) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (keyText == nullptr) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        switch (static_cast<PrefsValueColumn>(sqlite3_column_int(row, 1))) {
            case PrefsValueColumn::Int: {
                sqlite3_int64 value = sqlite3_column_int64(row, 2);
                if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                    log::Warn("Preference '{}' holds {}, too large for an int; ignored", key, value);
                    continue;
                }
                LoadValue(std::move(key), static_cast<int>(value));
                break;
            }
            case PrefsValueColumn::Float:
                // SQLite stores NaN as NULL.
                LoadValue(std::move(key), sqlite3_column_type(row, 3) == SQLITE_NULL
                                              ? std::numeric_limits<float>::quiet_NaN()
                                              : static_cast<float>(sqlite3_column_double(row, 3)));
                break;
            case PrefsValueColumn::String: {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 4));
                auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 4));
                LoadValue(std::move(key), text ? std::string(text, size) : std::string());
                break;
            }
            default:
                // Left in the file untouched: a newer build may know the type.
                log::Warn("Preference '{}' has unknown type {}; ignored", key, sqlite3_column_int(row, 1));
                break;
        }
    }
    return rc == SQLITE_DONE;
}

void SqlitePreferenceStore::MarkChanged(std::string_view key) {
    if (changedKeys_.find(key) == changedKeys_.end()) changedKeys_.emplace(key);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    MemoryPreferenceStore::SetInt(key, value);
    MarkChanged(key);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    MemoryPreferenceStore::SetFloat(key, value);
    MarkChanged(key);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    MemoryPreferenceStore::SetString(key, value);
    MarkChanged(key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    MemoryPreferenceStore::DeleteKey(key);
    MarkChanged(key);
}

void SqlitePreferenceStore::DeleteAll() {
    MemoryPreferenceStore::DeleteAll();
    changedKeys_.clear();
    clearAll_ = true;
}

bool SqlitePreferenceStore::IsPersistent() const {
    return writer_ != nullptr && writer_->WaitUntilOpen();
}

bool SqlitePreferenceStore::Save() {
    if (writer_ && !writer_->IsUnavailable()) {
        // Empty changes still retry a write that failed.
        writer_->Submit(TakeChanges());
        return !writer_->LastWriteFailed();
    }
    // Changes handed over before the new file turned out impossible to make are not on disk either.
    if (!HasUnsavedChanges() && !(writer_ && writer_->HasPending())) return true;
    if (!reportedNoDisk_)
        log::Error("Preferences are kept in memory only; {} is not written", file_.string());
    reportedNoDisk_ = true;
    return false;
}

bool SqlitePreferenceStore::Flush() {
    const bool saved = Save();
    return writer_ && !writer_->IsUnavailable() ? writer_->Flush() && !writer_->IsUnavailable() : saved;
}

std::string SqlitePreferenceStore::SaveProblem() const {
    if (writer_) return writer_->Problem();
    return saveProblem_;
}

PrefsChanges SqlitePreferenceStore::TakeChanges() {
    PrefsChanges changes;
    changes.clearAll = clearAll_;
    for (const std::string& key : changedKeys_) {
        auto it = Values().find(key);
        if (it == Values().end()) {
            changes.values.emplace(key, std::nullopt);
        } else {
            changes.values.emplace(key, it->second);
        }
    }
    changedKeys_.clear();
    clearAll_ = false;
    return changes;
}

}  // namespace hv
