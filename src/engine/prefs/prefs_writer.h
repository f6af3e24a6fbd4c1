#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "engine/prefs/sqlite_handle.h"

namespace hv {

// The changes of one or more Saves: keys to write (a missing value deletes the key), after clearing
// the whole table when `clearAll` is set.
struct PrefsChanges {
    using Value = std::variant<int, float, std::string>;

    bool clearAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> values;

    bool Empty() const { return !clearAll && values.empty(); }
    // Lays `later` over these changes, so writing the result equals writing both in order.
    void Absorb(PrefsChanges&& later);
};

// Writes the preference database on a thread of its own, so a Save never waits for the disk. Saves
// queued while a write is under way are merged into the next one; each write is one transaction and
// holds whole Saves only, in the order they came, so the file always holds the values of some Save.
// A failed write is kept and tried again with the next Submit or Flush: nothing handed over is lost.
class PrefsWriter {
public:
    // Makes the connection on the writer thread (creating the file of a first launch costs several
    // fsyncs), before any write; null, with `reason` for the player, when the file cannot be used.
    using Opener = std::function<SqliteConnection(std::string& reason)>;

    PrefsWriter(SqliteConnection db, std::filesystem::path file);
    // Saves handed over before the opener is done wait in memory and are written once it is.
    PrefsWriter(Opener opener, std::filesystem::path file);
    // Writes everything queued, then stops the thread.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Hands changes over without waiting. Empty changes only retry a write that failed.
    void Submit(PrefsChanges changes);
    // Waits until everything handed over so far has been tried; true when it is all on disk.
    bool Flush();
    bool LastWriteFailed() const;
    // Waits for the opener; true when the file is open for writing.
    bool WaitUntilOpen() const;
    // True once the opener found no usable file: nothing handed over will ever be written.
    bool IsUnavailable() const;
    // Changes handed over and not yet written.
    bool HasPending() const;
    // The player's reason from the last failed write ("the disk is full"); empty once a write works.
    std::string Problem() const;

private:
    enum class OpenState { Opening, Open, Unavailable };

    void Run();
    bool OpenOnThisThread(std::unique_lock<std::mutex>& lock);
    bool Write(const PrefsChanges& changes);

    const std::filesystem::path file_;
    Opener opener_;        // run once, by the writer thread
    SqliteConnection db_;  // used by the writer thread only, once it runs

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Also told when the opener is done.
    mutable std::condition_variable written_;
    OpenState open_ = OpenState::Open;
    PrefsChanges pending_;
    // Counts of hand-overs: made, tried and written; a Flush waits for `tried_` to catch up.
    std::uint64_t handed_ = 0;
    std::uint64_t tried_ = 0;
    std::uint64_t written_through_ = 0;
    bool failed_ = false;
    bool stop_ = false;
    std::string problem_;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace hv
