/*
 * Moves analytics records from calling threads to a SQLite file through one writer thread. Append
 * stamps and queues a record, then Run swaps out the whole queue and writes it in a transaction
 * without holding the mutex. The counters appended_ and done_ let Flush wait for a point in the
 * queue, and destruction drains what is left before joining. Read is independent of the writer and
 * opens its own read-only connection.
 */
#include "engine/analytics/analytics_recorder.h"

#include <chrono>
#include <ctime>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_handle.h"

namespace hv::analytics {
namespace {

// AUTOINCREMENT never reuses an id, so ordering by id gives the order in which records were
// written, even if the system clock jumps.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "kind TEXT NOT NULL, name TEXT NOT NULL, details TEXT NOT NULL)";

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below a second: 1700000000123 ms gives 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];  // room for any int the compiler can imagine in each field
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

SqliteConnection Open(const std::filesystem::path& file, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr);
    // Takes ownership before the result is checked, because SQLite can hand back a handle even
    // when opening fails, and that handle must be closed too.
    SqliteConnection connection(db);
    if (rc != SQLITE_OK) return nullptr;
    // Lets a statement wait up to two seconds for another connection's lock before it fails as
    // busy.
    sqlite3_busy_timeout(db, 2000);
    return connection;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

AnalyticsRecorder::AnalyticsRecorder(std::filesystem::path file) : file_(std::move(file)) {
    // Started in the body, when the mutex, the conditions and the queue that Run uses are already
    // constructed.
    thread_ = std::thread([this] { Run(); });
}

AnalyticsRecorder::~AnalyticsRecorder() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the writer cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AnalyticsRecorder::Append(std::string kind, std::string name, std::string details) {
    AnalyticsRecord record;
    // Stamped on the calling thread, so the row carries the time of the call and not of the later
    // write.
    record.time = UtcNow();
    record.kind = std::move(kind);
    record.name = std::move(name);
    record.details = std::move(details);
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(record));
        ++appended_;
    }
    wake_.notify_all();
}

void AnalyticsRecorder::Flush() {
    std::unique_lock lock(mutex_);
    // Fixes the goal at the time of the call. With 7 appended and 4 done it waits for done_ to
    // reach 7, and records added meanwhile do not prolong the wait.
    const std::uint64_t target = appended_;
    wake_.notify_all();
    written_.wait(lock, [&] { return done_ >= target; });
}

std::uint64_t AnalyticsRecorder::BatchesWritten() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

void AnalyticsRecorder::Run() {
    SqliteConnection db;
    // Once set it stays set: the file is not tried again, later batches are dropped, and the error
    // is logged a single time.
    bool failed = false;
    auto fail = [&](const std::string& what) {
        if (!failed)
            log::Error("Analytics recorder: {} {}: {}; records are dropped", what, file_.string(),
                       db ? SqliteError(db.get()) : std::string("cannot open"));
        failed = true;
    };
    for (;;) {
        std::vector<AnalyticsRecord> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !queued_.empty(); });
            // Leaves only when the queue is empty. If stop_ arrives with 3 records queued, they
            // are handled first and the next pass returns.
            if (queued_.empty() && stop_) return;
            batch.swap(queued_);
        }
        // The file is opened with the first batch, so a run that records nothing creates none.
        if (!db && !failed) {
            std::error_code ec;
            if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
            db = Open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            if (!db || !Exec(db.get(), kSchema)) fail("cannot create");
        }
        bool ok = false;
        if (db && !failed) {
            // One transaction per batch: a crash leaves either the whole batch or none of it.
            ok = Exec(db.get(), "BEGIN IMMEDIATE");
            SqliteStatement insert =
                ok ? Prepare(db.get(), "INSERT INTO records (time, kind, name, details) VALUES (?, ?, ?, ?)")
                   : nullptr;
            ok = ok && insert != nullptr;
            for (const AnalyticsRecord& r : batch) {
                if (!ok) break;
                // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it copy the text.
                sqlite3_bind_text(insert.get(), 1, r.time.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.get(), 2, r.kind.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.get(), 3, r.name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.get(), 4, r.details.c_str(), -1, SQLITE_TRANSIENT);
                ok = sqlite3_step(insert.get()) == SQLITE_DONE;
                // A stepped statement must be reset before it can take the next record's values.
                sqlite3_reset(insert.get());
            }
            insert.reset();
            ok = ok && Exec(db.get(), "COMMIT");
            if (!ok) {
                // Removes the rows already inserted: if the third of five fails, none of the five
                // remain.
                Exec(db.get(), "ROLLBACK");
                fail("cannot write to");
            }
        }
        std::lock_guard lock(mutex_);
        // Dropped records count as done too; otherwise Flush would wait forever after a failure.
        done_ += batch.size();
        if (ok) ++batches_;
        written_.notify_all();
    }
}

std::vector<AnalyticsRecord> AnalyticsRecorder::Read(const std::filesystem::path& file, std::size_t tail,
                                                     const std::optional<std::string>& eventName,
                                                     std::string& error) {
    std::vector<AnalyticsRecord> out;
    std::error_code ec;
    // A missing file is simply an empty history, so error stays untouched.
    if (!std::filesystem::exists(file, ec)) return out;
    SqliteConnection db = Open(file, SQLITE_OPEN_READONLY);
    if (!db) {
        error = "cannot open " + file.string();
        return out;
    }
    // The newest `tail` rows, shown oldest first.
    const std::string sql = std::string("SELECT id, time, kind, name, details FROM (SELECT * FROM records") +
                            (eventName ? " WHERE kind = 'event' AND name = ?1" : "") + " ORDER BY id DESC" +
                            (tail > 0 ? " LIMIT " + std::to_string(tail) : std::string()) + ") ORDER BY id";
    // With ids 1 to 10 and a tail of 3, the inner query picks 10, 9, 8 and the outer one returns
    // 8, 9, 10. The event name is bound rather than pasted in, so quotes in it cannot alter the
    // SQL.
    SqliteStatement select = Prepare(db.get(), sql.c_str());
    if (!select) {
        error = file.string() + ": " + SqliteError(db.get());
        return out;
    }
    if (eventName) sqlite3_bind_text(select.get(), 1, eventName->c_str(), -1, SQLITE_TRANSIENT);
    auto text = [&](int column) {
        const unsigned char* t = sqlite3_column_text(select.get(), column);
        // SQLite returns null for a NULL column, and a std::string must not be built from null.
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    int rc = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(select.get(), 0), text(1), text(2), text(3), text(4)});
    // Rows read before a failure are still returned, so callers need to look at error as well.
    if (rc != SQLITE_DONE) error = file.string() + ": " + SqliteError(db.get());
    return out;
}

}  // namespace hv::analytics
