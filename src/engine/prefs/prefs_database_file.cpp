#include "engine/prefs/prefs_database_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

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

// Why the file cannot be used, in words for the player; the log gets SQLite's own message.
std::string PlayerReason(int rc, int systemErrno) {
    const int primary = rc & 0xff;
    // SQLite keeps the errno of a failed write only now and then, so a write or growth that failed
    // counts as a full disk, by far its most common cause.
    if (systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG || primary == SQLITE_FULL ||
        rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_TRUNCATE)
        return "the disk is full";
    if (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM || primary == SQLITE_READONLY ||
        primary == SQLITE_PERM)
        return "the data folder is read-only";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program is using the save file";
    if (primary == SQLITE_IOERR) return "the save file cannot be written";
    return "the save file cannot be opened";
}

std::string PlayerReason(sqlite3* db) {
    return db ? PlayerReason(sqlite3_extended_errcode(db), sqlite3_system_errno(db))
              : "the save file cannot be opened";
}

// One row of the prefs table exactly as stored, unknown types included.
struct SqliteValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using StoredRow = std::vector<std::unique_ptr<sqlite3_value, SqliteValueFree>>;
constexpr const char* kColumns = "key, type, int_value, real_value, text_value";

// Every row, or nothing when the table cannot be read to its end: part of a damaged table is not
// known to be right.
std::optional<std::vector<StoredRow>> ReadAllRows(sqlite3* db) {
    SqliteStatement select = Prepare(db, (std::string("SELECT ") + kColumns + " FROM prefs").c_str());
    if (!select) return std::nullopt;
    std::vector<StoredRow> rows;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        StoredRow& row = rows.emplace_back();
        for (int column = 0; column < 5; ++column) {
            row.emplace_back(sqlite3_value_dup(sqlite3_column_value(select.get(), column)));
            if (!row.back()) return std::nullopt;
        }
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return rows;
}

bool WriteRows(sqlite3* db, const std::vector<StoredRow>& rows) {
    if (rows.empty()) return true;
    SqliteStatement insert = Prepare(
        db,
        (std::string("INSERT OR REPLACE INTO prefs (") + kColumns + ") VALUES (?1, ?2, ?3, ?4, ?5)").c_str());
    if (!insert) return false;
    for (const StoredRow& row : rows) {
        sqlite3_reset(insert.get());
        for (int column = 0; column < 5; ++column)
            sqlite3_bind_value(insert.get(), column + 1, row[static_cast<std::size_t>(column)].get());
        // A row the new table refuses (a NULL key) was never readable by the store anyway.
        const int rc = sqlite3_step(insert.get());
        if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT) return false;
    }
    return true;
}

// A file can pass every read check and still refuse writes (a view where the table belongs, a header
// that claims a newer file format): then every save of the session would fail. A write that is rolled
// back at once shows it.
Verdict ProbeWrite(sqlite3* db, const fs::path& file, std::string& why, std::string& playerReason) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int systemErrno = 0;
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "INSERT OR REPLACE INTO prefs (key, type) VALUES (char(1) || 'write check', 0)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            rc = sqlite3_extended_errcode(db);
            systemErrno = sqlite3_system_errno(db);
            why = SqliteError(db);
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        rc = sqlite3_extended_errcode(db);
        systemErrno = sqlite3_system_errno(db);
        why = SqliteError(db);
    }
    if (rc == SQLITE_OK) return Verdict::Sound;
    playerReason = PlayerReason(rc, systemErrno);
    const int primary = rc & 0xff;
    // Busy: another process is writing; our saves retry then.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Verdict::Sound;
    if (primary == SQLITE_READONLY) {
        // Read-only by the system (permissions, a read-only mount) is not damage; read-only although
        // the system lets us write means the file itself says so.
        if (rc != SQLITE_READONLY) return Verdict::Unavailable;
        const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return Verdict::Unavailable;
        close(fd);
        why = "the file refuses writes: " + why;
        return Verdict::Corrupt;
    }
    // A constraint may refuse only our empty probe row, not the values a save writes.
    if (primary == SQLITE_ERROR || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
        primary == SQLITE_MISMATCH) {
        why = "the file refuses writes: " + why;
        return Verdict::Corrupt;
    }
    if (primary == SQLITE_CONSTRAINT) return Verdict::Sound;
    return Verdict::Unavailable;  // full disk, I/O errors
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Companion(const fs::path& file, const char* suffix) {
    return file.string() + suffix;
}

// A name in the directory, whatever it is: a link counts even when its target is gone.
bool Present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

bool AnyCompanionExists(const fs::path& file) {
    for (const char* suffix : kCompanionSuffixes) {
        if (Present(Companion(file, suffix))) return true;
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
    return !Present(base) && !AnyCompanionExists(base);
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
Verdict CheckExisting(const fs::path& file, SqliteConnection& db, std::string& why,
                      std::string& playerReason) {
    if (!HasDatabaseHeader(file)) {
        why = "not an SQLite database";
        return Verdict::Corrupt;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) {
        why = SqliteError(db.get());
        return Classify(rc);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The full check, because the quick one does not compare the key index with the table, and
    // writing through an index that is out of step with its table destroys rows. At the size of a
    // preference file it costs next to nothing.
    SqliteStatement check = Prepare(db.get(), "PRAGMA integrity_check");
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

    // Before the switch to WAL, which rewrites the header of a file that may yet be moved aside.
    const Verdict writable = ProbeWrite(db.get(), file, why, playerReason);
    if (writable != Verdict::Sound) return writable;

    if (!Exec(db.get(), "PRAGMA journal_mode=WAL") || !Exec(db.get(), "PRAGMA synchronous=FULL")) {
        why = SqliteError(db.get());
        return Classify(sqlite3_extended_errcode(db.get()));
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Verdict::Sound;
}

// The checks above; for a damaged file whose table SQLite can still read, also every row of it.
Verdict OpenExisting(const fs::path& file, SqliteConnection& out, std::string& why,
                     std::optional<std::vector<StoredRow>>& readable, std::string& playerReason) {
    SqliteConnection db;
    const Verdict verdict = CheckExisting(file, db, why, playerReason);
    if (verdict == Verdict::Unavailable && playerReason.empty()) playerReason = PlayerReason(db.get());
    if (verdict == Verdict::Sound) {
        out = std::move(db);
    } else if (verdict == Verdict::Corrupt && db) {
        readable = ReadAllRows(db.get());
    }
    return verdict;
}

constexpr const char* kScratchInfix = ".new-";

// A launch killed while it built its first store leaves its scratch file behind. The name carries the
// builder's process id; one whose process is gone will never be finished (a live one may be another
// launch building right now). Scratch files hold nothing that is not also in the store or its
// moved-aside copy.
void ClearStaleScratch(const fs::path& file) {
    const std::string prefix = file.filename().string() + kScratchInfix;
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::size_t digits = prefix.size();
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
        const std::string rest = name.substr(digits);
        if (digits == prefix.size() ||
            (!rest.empty() && rest != "-wal" && rest != "-shm" && rest != "-journal"))
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            log::Info("Removed {}, left by a launch that ended while creating the preference file",
                      it->path().string());
    }
}

void RemoveScratch(const fs::path& scratch) {
    std::error_code ec;
    fs::remove(scratch, ec);
    for (const char* suffix : kCompanionSuffixes) fs::remove(Companion(scratch, suffix), ec);
}

// Builds the empty database under a scratch name and renames it into place, so prefs.sqlite3 never
// exists half made: whatever sits under that name and lacks the schema came from somewhere else.
bool CreateFresh(const fs::path& file, const std::vector<StoredRow>& rows, std::string& playerReason) {
    fs::path scratch = file.string() + kScratchInfix + std::to_string(getpid());
    RemoveScratch(scratch);
    {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(scratch.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        SqliteConnection db(raw);
        // Rollback journal while building, so the table lands in the main file before the switch.
        bool ok = rc == SQLITE_OK && Exec(db.get(), "PRAGMA synchronous=FULL") && Exec(db.get(), kSchema) &&
                  Exec(db.get(), "BEGIN") && WriteRows(db.get(), rows) && Exec(db.get(), "COMMIT") &&
                  Exec(db.get(), "PRAGMA journal_mode=WAL");
        if (!ok) {
            playerReason = PlayerReason(db.get());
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
        playerReason = PlayerReason(0, error);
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
    if (Present(file)) {
        fs::rename(file, target, ec);
        if (ec) {
            log::Error("Could not move {} aside: {}", file.string(), ec.message());
            return {};
        }
    }
    // A journal left next to a new database would be replayed into it, so failing to move one is fatal.
    for (const char* suffix : kCompanionSuffixes) {
        fs::path companion = Companion(file, suffix);
        if (!Present(companion)) continue;
        fs::rename(companion, Companion(target, suffix), ec);
        if (ec) {
            log::Error("Could not move {} aside: {}", companion.string(), ec.message());
            return {};
        }
    }
    SyncDirectory(file.parent_path());
    return target;
}

namespace {
// Undoes MoveAside: when no fresh store can be made, the damaged file in its place still shows the
// player's values read-only.
bool MoveBack(const fs::path& moved, const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : kCompanionSuffixes) {
        if (Present(Companion(moved, suffix)))
            fs::rename(Companion(moved, suffix), Companion(file, suffix), ec);
        if (ec) return false;
    }
    fs::rename(moved, file, ec);
    if (!ec) SyncDirectory(file.parent_path());
    return !ec;
}

SqliteConnection OpenReadOnly(const std::string& name, int extraFlags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | extraFlags, nullptr);
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Opening reads nothing yet; a file SQLite cannot read shows at the first statement.
    SqliteStatement probe = Prepare(db.get(), "SELECT count(*) FROM prefs");
    if (!probe || sqlite3_step(probe.get()) != SQLITE_ROW) return nullptr;
    return db;
}

std::string ImmutableUri(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    std::string uri = "file:";
    for (char c : (ec ? file : absolute).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}
}  // namespace

bool PrefsDatabaseIsAbsent(const fs::path& dataDir) {
    const fs::path file = dataDir / kPrefsFileName;
    return !Present(file) && !AnyCompanionExists(file);
}

SqliteConnection OpenPrefsDatabaseForReading(const fs::path& file) {
    if (!HasDatabaseHeader(file)) return nullptr;
    if (SqliteConnection db = OpenReadOnly(file.string(), 0)) return db;
    // A store in WAL mode needs its shared-memory file even for reading, and a read-only or full
    // directory cannot hold a new one. Nothing writes this file while we cannot, so it can be read
    // as immutable: no locks, no shared memory.
    SqliteConnection db = OpenReadOnly(ImmutableUri(file), SQLITE_OPEN_URI);
    std::error_code ec;
    if (db && fs::file_size(Companion(file, "-wal"), ec) > 0 && !ec)
        log::Warn("Reading {} without its journal {}-wal: the changes kept only there are not shown",
                  file.string(), file.string());
    return db;
}

SqliteConnection OpenPrefsDatabase(const fs::path& dataDir, std::string* playerReason) {
    std::string unused;
    std::string& reason = playerReason ? *playerReason : unused;
    reason.clear();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        log::Error("Preferences will not be saved: the data directory {} cannot be used ({})",
                   dataDir.string(), ec ? ec.message() : "not a directory");
        reason = ec ? PlayerReason(0, ec.value()) : "the data folder cannot be used";
        if (reason == "the save file cannot be opened") reason = "the data folder cannot be used";
        return nullptr;
    }
    fs::path file = dataDir / kPrefsFileName;
    ClearStaleScratch(file);

    if (Present(file) && !fs::exists(file, ec)) {
        // A link whose target is gone: SQLite cannot create through it and nothing can be read from
        // it. The link itself is kept for whoever made it.
        const fs::path target = fs::read_symlink(file, ec);
        const fs::path moved = MoveAside(file, "dangling");
        if (moved.empty()) {
            log::Error("Preferences will not be saved: {} links to {}, which does not exist", file.string(),
                       target.string());
            reason = "the save file cannot be opened";
            return nullptr;
        }
        log::Warn(
            "The preference file {} linked to {}, which does not exist; kept the link as {} and "
            "started a fresh store",
            file.string(), target.string(), moved.string());
    }

    if (!Present(file) && AnyCompanionExists(file)) {
        // Journals whose database is gone must not be replayed into the new one.
        fs::path moved = MoveAside(file, "orphan");
        if (moved.empty()) {
            reason = "the save file cannot be opened";
            return nullptr;
        }
        log::Warn("Moved journal files without their preference database aside to {}-*", moved.string());
    }

    std::vector<StoredRow> carried;
    fs::path movedAside;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Present(file) && !CreateFresh(file, carried, reason)) {
            if (movedAside.empty()) return nullptr;
            if (MoveBack(movedAside, file))
                log::Error(
                    "No fresh preference file could be made; moved the damaged one back to {} to read it",
                    file.string());
            else
                log::Error("No fresh preference file could be made; the damaged one stays at {}",
                           movedAside.string());
            return nullptr;
        }
        SqliteConnection db;
        std::string why;
        std::optional<std::vector<StoredRow>> readable;
        reason.clear();
        switch (OpenExisting(file, db, why, readable, reason)) {
            case Verdict::Sound:
                reason.clear();  // a problem of the file moved aside is not one of this store
                if (!movedAside.empty() && carried.empty())
                    log::Warn("Started a fresh preference file at {}", file.string());
                else if (!movedAside.empty())
                    log::Warn(
                        "Started a fresh preference file at {} with the {} values that could still be read",
                        file.string(), carried.size());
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
            reason = "the save file is damaged";
            return nullptr;
        }
        movedAside = moved;
        if (readable) carried = std::move(*readable);
        log::Error("The preference file {} is damaged ({}); kept it as {}", file.string(), why,
                   moved.string());
    }
    log::Error("Preferences will not be saved: a freshly created {} fails its checks", file.string());
    reason = "the save file cannot be opened";
    return nullptr;
}

std::string PlayerReasonForFailure(sqlite3* db) {
    return PlayerReason(db);
}

}  // namespace hv
