#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/sqlite_handle.h"

namespace hv {

// The preference database on disk: one table, one row per key.
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

enum class PrefsValueColumn { Int = 1, Float = 2, String = 3 };

// Opens (creating when absent) <dataDir>/prefs.sqlite3, ready for reads and writes. A file that is not
// a sound preference database, or that refuses writes although the system allows them, is moved aside
// to prefs.sqlite3.corrupt-<time> with its journal files and replaced by a fresh one that carries its
// rows when the whole table could still be read. A link whose target is gone is kept as
// prefs.sqlite3.dangling-<time>. Returns null, after logging why and putting a short reason for the
// player in `playerReason`, when the directory cannot be used or the file cannot be opened for writing
// for another reason (read-only, full disk, unreadable): the caller then runs from memory and never
// touches the file.
SqliteConnection OpenPrefsDatabase(const std::filesystem::path& dataDir, std::string* playerReason = nullptr);

// True when <dataDir> holds no preference file, no link by its name and none of its journal files:
// opening it then only creates an empty store, which nothing has to wait for.
bool PrefsDatabaseIsAbsent(const std::filesystem::path& dataDir);

// Opens an existing preference file for reading only (for a data directory we may not write to),
// without locks or shared memory when the directory cannot hold them. Returns null when it cannot be
// read.
SqliteConnection OpenPrefsDatabaseForReading(const std::filesystem::path& file);

// A short reason for the player after a statement on `db` failed ("the disk is full").
std::string PlayerReasonForFailure(sqlite3* db);

// Renames `file` and its -wal/-shm/-journal companions to `<file>.<tag>-<UTC time>` (plus the same
// suffixes). Returns the new main path, or an empty path when nothing could be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, const char* tag);

}  // namespace hv
