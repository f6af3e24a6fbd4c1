#pragma once

#include <filesystem>

#include "engine/prefs/sqlite_handle.h"

namespace hv {

// The preference database on disk: one table, one row per key.
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

enum class PrefsValueColumn { Int = 1, Float = 2, String = 3 };

// Opens (creating when absent) <dataDir>/prefs.sqlite3, ready for reads and writes. A file that is not
// a sound preference database is moved aside to prefs.sqlite3.corrupt-<time> with its journal files
// and replaced by an empty one. Returns null, after logging why, when the directory cannot be used or
// the file cannot be opened for another reason (locked, unreadable): the caller then runs from memory
// and never touches the file.
SqliteConnection OpenPrefsDatabase(const std::filesystem::path& dataDir);

// Opens an existing preference file for reading only (for a data directory we may not write to).
// Returns null when it cannot be read.
SqliteConnection OpenPrefsDatabaseForReading(const std::filesystem::path& file);

// Renames `file` and its -wal/-shm/-journal companions to `<file>.<tag>-<UTC time>` (plus the same
// suffixes). Returns the new main path, or an empty path when nothing could be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, const char* tag);

}  // namespace hv
