/*
 * Carries preference changes from its callers to SQLite on one background thread. Submit merges
 * changes into pending_ and raises handed_; Run takes the whole batch, writes it with the mutex
 * released, then moves tried_ up and, when the write succeeded, written_through_ too. Flush waits
 * on those counters, and the destructor flushes before it stops the thread. mutex_ guards the
 * pending changes, the counters and the status, while the writer thread uses db_ without it.
 */
#include "engine/prefs/prefs_writer.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs_database_file.h"

namespace hv {

void PrefsChanges::Absorb(PrefsChanges&& later) {
    // A later clear makes the earlier values pointless: {a=1} followed by {clearAll, b=2} becomes
    // {clearAll, b=2}. Without it the maps merge and the later value wins, so {a=1} followed by {a
    // deleted} keeps only the deletion.
    if (later.clearAll) {
        values.clear();
        clearAll = true;
    }
    for (auto& [key, value] : later.values) values.insert_or_assign(key, std::move(value));
}

// open_ keeps its default of Open here, so the thread skips the opener and goes straight to
// waiting for work.
PrefsWriter::PrefsWriter(SqliteConnection db, std::filesystem::path file)
    : file_(std::move(file)), db_(std::move(db)), thread_([this] { Run(); }) {}

PrefsWriter::PrefsWriter(Opener opener, std::filesystem::path file)
    : file_(std::move(file)),
      opener_(std::move(opener)),
      open_(OpenState::Opening),
      thread_([this] { Run(); }) {}

PrefsWriter::~PrefsWriter() {
    // A store that never opened said so when its Saves failed.
    if (!Flush() && !IsUnavailable())
        log::Error("Preferences changed since the last good save are lost: {} cannot be written",
                   file_.string());
    {
        // Setting stop_ under the mutex keeps the thread from missing it between checking its wait
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PrefsWriter::Submit(PrefsChanges changes) {
    {
        std::lock_guard lock(mutex_);
        // Empty changes pass when a failed batch is still pending: raising handed_ is what makes
        // Run try that batch again.
        if (changes.Empty() && pending_.Empty()) return;
        pending_.Absorb(std::move(changes));
        ++handed_;
    }
    wake_.notify_one();
}

bool PrefsWriter::Flush() {
    std::unique_lock lock(mutex_);
    // Changes left over from a failed write get another try.
    if (!pending_.Empty() && tried_ == handed_) {
        // With tried_ equal to handed_ no attempt is due, so the count must rise or the writer
        // would sleep on.
        ++handed_;
        wake_.notify_one();
    }
    const std::uint64_t target = handed_;
    written_.wait(lock, [&] { return tried_ >= target; });
    // After a failure tried_ reaches the target but written_through_ stays behind: with target 5
    // and written_through_ 4 this returns false.
    return written_through_ >= target;
}

bool PrefsWriter::LastWriteFailed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

bool PrefsWriter::WaitUntilOpen() const {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [&] { return open_ != OpenState::Opening; });
    return open_ == OpenState::Open;
}

bool PrefsWriter::IsUnavailable() const {
    std::lock_guard lock(mutex_);
    return open_ == OpenState::Unavailable;
}

bool PrefsWriter::HasPending() const {
    std::lock_guard lock(mutex_);
    return !pending_.Empty();
}

std::string PrefsWriter::Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

// Runs the opener with the lock released; false when it found no usable file.
bool PrefsWriter::OpenOnThisThread(std::unique_lock<std::mutex>& lock) {
    if (open_ != OpenState::Opening) return open_ == OpenState::Open;
    lock.unlock();
    std::string reason;
    SqliteConnection db = opener_(reason);
    lock.lock();
    db_ = std::move(db);
    open_ = db_ ? OpenState::Open : OpenState::Unavailable;
    if (!db_) {
        failed_ = true;
        problem_ = reason.empty() ? "the save file cannot be opened" : std::move(reason);
    }
    // WaitUntilOpen sleeps on this same condition variable.
    written_.notify_all();
    return db_ != nullptr;
}

void PrefsWriter::Run() {
    std::unique_lock lock(mutex_);
    const bool open = OpenOnThisThread(lock);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || handed_ > tried_; });
        // stop_ alone does not end the loop; hand-overs not yet tried get their attempt first.
        if (handed_ == tried_) return;  // stopping with nothing left
        if (!open) {
            // Kept in memory, as by a store that never found its file; a Flush hears it failed.
            tried_ = handed_;
            written_.notify_all();
            continue;
        }
        PrefsChanges batch = std::move(pending_);
        pending_ = {};
        // Taken together with the batch: a Submit during the write raises handed_ past this value,
        // which brings another round.
        const std::uint64_t through = handed_;
        const bool reported = !problem_.empty();
        lock.unlock();

        std::string reason;
        const bool ok = batch.Empty() || Write(batch);
        if (!ok) {
            if (!reported)
                log::Error("Saving preferences to {} failed: {}", file_.string(), SqliteError(db_.get()));
            // The reason is read before the ROLLBACK, which would replace the error held by the
            // connection.
            reason = PlayerReasonForFailure(db_.get());
            // Write can fail with its transaction open, and the next BEGIN would then be refused.
            // If BEGIN itself failed, this does nothing and its error is ignored.
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        } else if (reported) {
            log::Info("Preferences are saved to {} again", file_.string());
        }

        lock.lock();
        tried_ = through;
        failed_ = !ok;
        if (ok) {
            written_through_ = through;
            problem_.clear();
        } else {
            // Kept under whatever was handed over meanwhile, for the next try.
            batch.Absorb(std::move(pending_));
            pending_ = std::move(batch);
            problem_ = std::move(reason);
        }
        written_.notify_all();
    }
}

bool PrefsWriter::Write(const PrefsChanges& changes) {
    sqlite3* db = db_.get();
    // IMMEDIATE takes the write lock up front, so a busy file fails here rather than half way.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // The clear shares the transaction with the new rows, so a failure further on brings the old
    // rows back.
    if (changes.clearAll && sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;

    SqliteStatement upsert =
        Prepare(db,
                "INSERT OR REPLACE INTO prefs (key, type, int_value, real_value, text_value) "
                "VALUES (?1, ?2, ?3, ?4, ?5)");
    SqliteStatement remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !remove) return false;

    for (const auto& [key, value] : changes.values) {
        sqlite3_stmt* statement = value ? upsert.get() : remove.get();
        // A stepped statement must be reset before it is bound again. Clearing the bindings leaves
        // the value columns that this type does not use as NULL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const int* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(PrefsValueColumn::Int));
                sqlite3_bind_int(statement, 3, *i);
            } else if (const float* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(PrefsValueColumn::Float));
                sqlite3_bind_double(statement, 4, *f);
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_int(statement, 2, static_cast<int>(PrefsValueColumn::String));
                sqlite3_bind_text64(statement, 5, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE) return false;
    }
    upsert.reset();
    remove.reset();
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace hv
