#include "engine/prefs/prefs_database_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace hv {
namespace fs = std::filesystem;

namespace {
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The journal choice is what makes a kill -9 harmless, so it is spelled out here. WAL: a commit
// appends checksummed frames to prefs.sqlite3-wal and ends with a commit frame; readers (and the
// recovery after a crash) ignore every frame after the last complete commit, so a write cut off at any
// byte leaves the previous commit. The main file is only rewritten by checkpoints, which copy frames
// that are already durable in the WAL and can be redone from it after a crash. synchronous=FULL fsyncs
// the WAL at every commit, so a Save() that returned true also survives a power cut (NORMAL would stay
// consistent but could lose the last few saves). WAL also costs one fsync per Save where the rollback
// journal needs several, which matters when the game saves often.
constexpr const char* kSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " int_value INTEGER,"
    " real_value REAL,"
    " text_value TEXT)";
const std::set<std::string> kRequiredColumns = {"key", "type", "int_value", "real_value", "text_value"};

constexpr int kBusyTimeoutMs = 2000;

enum class Verdict { Sound, Corrupt, Unavailable };

Verdict Classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Verdict::Corrupt : Verdict::Unavailable;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Companion(const fs::path& file, const char* suffix) {
    return file.string() + suffix;
}

bool AnyCompanionExists(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(Companion(file, suffix), ec)) return true;
    }
    return false;
}

// Renames are only durable once the directory entry itself reaches the disk.
void SyncDirectory(const fs::path& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool NameIsFree(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(base, ec)) return false;
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(Companion(base, suffix), ec)) return false;
    }
    return true;
}

// SQLite deletes journals it judges invalid as soon as it opens a file, so a file that is plainly not
// a database is turned away before SQLite sees it: that keeps its journals for the moved-aside copy.
bool HasDatabaseHeader(const fs::path& file) {
    constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminator
    constexpr std::uintmax_t kMinimumSize = 512;  // the smallest page size
    std::error_code ec;
    if (fs::file_size(file, ec) < kMinimumSize || ec) return false;
    char head[sizeof kMagic] = {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return true;  // unreadable is not damaged; the open below reports it
    std::size_t got = std::fread(head, 1, sizeof head, in);
    std::fclose(in);
    return got == sizeof head && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

// Runs the checks on an existing file and, when it is sound, switches it to the journal mode we write
// with. The connection does not checkpoint on close until the file is known to be ours, so a rejected
// file is never written to.
Verdict OpenExisting(const fs::path& file, SqliteConnection& out, std::string& why) {
    if (!HasDatabaseHeader(file)) {
        why = "not an SQLite database";
        return Verdict::Corrupt;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) {
        why = SqliteError(db.get());
        return Classify(rc);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    SqliteStatement check = Prepare(db.get(), "PRAGMA quick_check");
    if (!check) {
        why = SqliteError(db.get());
        return Classify(sqlite3_extended_errcode(db.get()));
    }
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        why = SqliteError(db.get());
        return Classify(rc);
    }
    auto* firstLine = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (firstLine == nullptr || std::strcmp(firstLine, "ok") != 0) {
        why = std::string("integrity check failed: ") + (firstLine ? firstLine : "no result");
        for (char& c : why) c = c == '\n' ? ' ' : c;
        return Verdict::Corrupt;
    }
    check.reset();

    SqliteStatement columns = Prepare(db.get(), "PRAGMA table_info(prefs)");
    if (!columns) {
        why = SqliteError(db.get());
        return Classify(sqlite3_extended_errcode(db.get()));
    }
    std::set<std::string> found;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1)))
            found.insert(name);
    }
    if (rc != SQLITE_DONE) {
        why = SqliteError(db.get());
        return Classify(rc);
    }
    for (const std::string& column : kRequiredColumns) {
        if (!found.count(column)) {
            why = found.empty() ? std::string("not a preference database (no prefs table)")
                                : "the prefs table has no '" + column + "' column";
            return Verdict::Corrupt;
        }
    }
    columns.reset();

    if (!Exec(db.get(), "PRAGMA journal_mode=WAL") || !Exec(db.get(), "PRAGMA synchronous=FULL")) {
        why = SqliteError(db.get());
        return Classify(sqlite3_extended_errcode(db.get()));
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out = std::move(db);
    return Verdict::Sound;
}

void RemoveScratch(const fs::path& scratch) {
    std::error_code ec;
    fs::remove(scratch, ec);
    for (const char* suffix : kCompanionSuffixes) fs::remove(Companion(scratch, suffix), ec);
}

// Builds the empty database under a scratch name and renames it into place, so prefs.sqlite3 never
// exists half made: whatever sits under that name and lacks the schema came from somewhere else.
bool CreateFresh(const fs::path& file) {
    fs::path scratch = file.string() + ".new-" + std::to_string(getpid());
    RemoveScratch(scratch);
    {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(scratch.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        SqliteConnection db(raw);
        // Rollback journal while building, so the table lands in the main file before the switch.
        bool ok = rc == SQLITE_OK && Exec(db.get(), "PRAGMA synchronous=FULL") && Exec(db.get(), kSchema) &&
                  Exec(db.get(), "PRAGMA journal_mode=WAL");
        if (!ok) {
            log::Error("Could not create the preference file {}: {}", scratch.string(),
                       SqliteError(db.get()));
            db.reset();
            RemoveScratch(scratch);
            return false;
        }
    }
    // Never replace a store another process (the game and `haulvane prefs` side by side) just made.
    int renamed = renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && errno == EINVAL) {
        // The file system cannot refuse to replace; a link does the same job where it works.
        renamed = link(scratch.c_str(), file.c_str());
    }
    if (renamed != 0) {
        int error = errno;
        RemoveScratch(scratch);
        if (error == EEXIST) return true;
        log::Error("Could not move the new preference file into place at {}: {}", file.string(),
                   std::strerror(error));
        return false;
    }
    RemoveScratch(scratch);
    SyncDirectory(file.parent_path());
    return true;
}
}  // namespace

fs::path MoveAside(const fs::path& file, const char* tag) {
    std::string base = file.string() + "." + tag + "-" + UtcStamp();
    fs::path target = base;
    for (int n = 2; !NameIsFree(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    if (fs::exists(file, ec)) {
        fs::rename(file, target, ec);
        if (ec) {
            log::Error("Could not move {} aside: {}", file.string(), ec.message());
            return {};
        }
    }
    // A journal left next to a new database would be replayed into it, so failing to move one is fatal.
    for (const char* suffix : kCompanionSuffixes) {
        fs::path companion = Companion(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, Companion(target, suffix), ec);
        if (ec) {
            log::Error("Could not move {} aside: {}", companion.string(), ec.message());
            return {};
        }
    }
    SyncDirectory(file.parent_path());
    return target;
}

SqliteConnection OpenPrefsDatabaseForReading(const fs::path& file) {
    if (!HasDatabaseHeader(file)) return nullptr;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

SqliteConnection OpenPrefsDatabase(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        log::Error("Preferences will not be saved: the data directory {} cannot be used ({})",
                   dataDir.string(), ec ? ec.message() : "not a directory");
        return nullptr;
    }
    fs::path file = dataDir / kPrefsFileName;

    if (!fs::exists(file, ec) && AnyCompanionExists(file)) {
        // Journals whose database is gone must not be replayed into the new one.
        fs::path moved = MoveAside(file, "orphan");
        if (moved.empty()) return nullptr;
        log::Warn("Moved journal files without their preference database aside to {}-*", moved.string());
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!fs::exists(file, ec) && !CreateFresh(file)) return nullptr;
        SqliteConnection db;
        std::string why;
        switch (OpenExisting(file, db, why)) {
            case Verdict::Sound:
                return db;
            case Verdict::Unavailable:
                log::Error("Preferences will not be saved: cannot open {}: {}", file.string(), why);
                return nullptr;
            case Verdict::Corrupt:
                break;
        }
        db.reset();
        if (attempt > 0) break;  // A file we just made failing its checks means something else is wrong.
        fs::path moved = MoveAside(file, "corrupt");
        if (moved.empty()) {
            log::Error("Preferences will not be saved: {} is damaged ({}) and could not be moved aside",
                       file.string(), why);
            return nullptr;
        }
        log::Error("The preference file {} is damaged ({}); kept it as {} and started a fresh one",
                   file.string(), why, moved.string());
    }
    log::Error("Preferences will not be saved: a freshly created {} fails its checks", file.string());
    return nullptr;
}

}  // namespace hv
