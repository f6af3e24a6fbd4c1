/*
 * Wraps SQLite connections and prepared statements in owning pointers that close or finalise them.
 * Statements must go before their connection: sqlite3_close refuses while any remain and leaves
 * the connection open.
 */
#pragma once

#include <memory>
#include <string>

#include <sqlite3.h>

namespace hv {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Returns null (the error is left on `db`) when the statement does not compile.
inline SqliteStatement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return SqliteStatement(statement);
}

// sqlite3_open yields a null handle when it cannot allocate one, hence the fixed text.
inline std::string SqliteError(sqlite3* db) {
    return db ? std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) +
                    ")"
              : std::string("out of memory");
}

}  // namespace hv
