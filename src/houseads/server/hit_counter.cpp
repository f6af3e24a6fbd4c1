/*
 * Keeps one SQLite row per kind, catalogue and ad, and raises its count with each hit. Open has to
 * come first: without a database handle, Count returns false and Rows returns nothing. One mutex
 * guards the handle for these three, while ReadFile opens a read-only connection of its own and
 * shares only the query.
 */
#include "houseads/server/hit_counter.h"

#include <sqlite3.h>

namespace hv::houseads {
namespace {

// The three-column primary key is what the ON CONFLICT clause in Count relies on; without it that
// statement would not prepare.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS hits (kind TEXT NOT NULL, catalogue INTEGER NOT NULL, ad INTEGER NOT NULL, "
    "count INTEGER NOT NULL, PRIMARY KEY (kind, catalogue, ad))";

// A null handle after an open means SQLite could not even allocate it, so there is no message to
// ask for.
bool Fail(sqlite3* db, std::string* error, const std::string& what) {
    if (error) *error = what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    return false;
}

std::vector<HitCounter::Row> Select(sqlite3* db) {
    std::vector<HitCounter::Row> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT kind, catalogue, ad, count FROM hits ORDER BY catalogue, ad, kind", -1,
                           &st, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The text pointer belongs to the statement and dies at the next step or finalize, so the
        // row takes its own copy.
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1),
                        sqlite3_column_int(st, 2), sqlite3_column_int64(st, 3)});
    }
    sqlite3_finalize(st);
    return rows;
}

}  // namespace

HitCounter::~HitCounter() {
    if (db_) sqlite3_close(db_);
}

bool HitCounter::Open(const std::filesystem::path& file, std::string* error) {
    std::lock_guard lock(mutex_);
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK)
        return Fail(db_, error, "cannot open " + file.string());
    // Waits up to two seconds for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(db_, error, "cannot set up " + file.string());
    return true;
}

bool HitCounter::Count(const std::string& kind, int catalogue, int ad) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    sqlite3_stmt* st = nullptr;
    // The first hit inserts a row with 1, the third leaves it at 3; one statement does both, so no
    // separate read is needed.
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO hits (kind, catalogue, ad, count) VALUES (?1, ?2, ?3, 1) "
                           "ON CONFLICT (kind, catalogue, ad) DO UPDATE SET count = count + 1",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, catalogue);
    sqlite3_bind_int(st, 3, ad);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

std::vector<HitCounter::Row> HitCounter::Rows() const {
    std::lock_guard lock(mutex_);
    return db_ ? Select(db_) : std::vector<Row>{};
}

bool HitCounter::ReadFile(const std::filesystem::path& file, std::vector<Row>& rows, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        rows.clear();
        return true;  // nothing counted yet
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message is read from the handle, so it must be fetched before the close.
        Fail(db, error, "cannot open " + file.string());
        sqlite3_close(db);
        return false;
    }
    rows = Select(db);
    sqlite3_close(db);
    return true;
}

}  // namespace hv::houseads
