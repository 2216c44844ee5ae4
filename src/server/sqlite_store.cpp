/*
 * Runs the service's statements on an SQLite file. Each connection keeps its prepared statements
 * by their SQL text and returns rows as text. Connections opened by one store share a mutex that a
 * writing transaction holds from Begin until Commit or Rollback, so writers in this process queue
 * there while readers pass by. Failures become StoreError, with busy and locked marked retryable.
 */
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace aero::server {

namespace {

// Bounds waiting for locks inside SQLite, such as those of another process; waiting for the
// store's own mutex has no limit.
constexpr int kBusyTimeoutMs = 5000;

// Reads map the file instead of copying each page through a read call, and each connection
// keeps its hot pages; this is what lets many readers run side by side. A statement's own
// small tables and sorts (the board read has a few) stay in memory: as temporary files they
// made that read five times slower.
constexpr const char* kPragmas =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; "
    "PRAGMA mmap_size=4294967296; PRAGMA cache_size=-16384; PRAGMA temp_store=MEMORY";

void ConfigureLibrary() {
    // Memory statistics take one process-wide lock on every allocation, which the readers of
    // several workers would queue on. Refused (and harmless) once the library is in use.
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

class SqliteConnection : public Connection {
  public:
    SqliteConnection(const std::string& path, std::shared_ptr<std::mutex> writeLock)
        : writeLock_(std::move(writeLock)) {
        // NOMUTEX drops SQLite's per-connection locking, which is why a connection must stay with
        // one thread at a time.
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            // A failed open can still leave a handle, and the destructor does not run when the
            // constructor throws.
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + message, false);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        Script(kPragmas);
    }

    ~SqliteConnection() override {
        // sqlite3_close refuses to close while prepared statements remain, so they go first.
        for (auto& [sql, stmt] : statements_) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db_);
    }

    Dialect Kind() const override { return Dialect::Sqlite; }

    SqlResult Run(std::string_view sql, std::span<const SqlParam> params) override {
        sqlite3_stmt* stmt = Prepare(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite treats $1 as a name and numbers parameters by first appearance. In "SET
            // status = $3, body = $4 WHERE account_id = $1", $3 has index 1, so binding by
            // position would mix up the values.
            std::string name = "$" + std::to_string(i + 1);
            int index = sqlite3_bind_parameter_index(stmt, name.c_str());
            // The statement does not mention this parameter, so its value is skipped.
            if (index == 0) {
                continue;
            }
            const SqlParam& p = params[i];
            if (std::holds_alternative<std::int64_t>(p)) {
                sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(p));
            } else if (std::holds_alternative<std::string>(p)) {
                const std::string& s = std::get<std::string>(p);
                // TRANSIENT makes SQLite copy the text, so the binding does not depend on the
                // caller's string.
                sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(stmt, index);
            }
        }
        SqlResult result;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) {
                break;
            }
            if (rc != SQLITE_ROW) {
                Fail(rc, sql);
            }
            int columns = sqlite3_column_count(stmt);
            auto& row = result.rows.emplace_back();
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    // Fetching the text first converts a number in place, so the byte count that
                    // follows is that of the text. Using the count also keeps embedded zero bytes.
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text, sqlite3_column_bytes(stmt, c)));
                }
            }
        }
        sqlite3_reset(stmt);
        return result;
    }

    void Script(std::string_view sql) override {
        std::string text(sql);
        char* error = nullptr;
        int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            throw StoreError("sqlite: " + message, IsRetryable(rc));
        }
    }

    void Begin(bool write) override {
        if (write) {
            // Taken before BEGIN IMMEDIATE, so writers here wait on the mutex and not in SQLite's
            // busy polling.
            writer_ = std::unique_lock(*writeLock_);
        }
        try {
            Script(write ? "BEGIN IMMEDIATE" : "BEGIN");
        } catch (...) {
            // No transaction was opened, so no Rollback will follow to release the mutex.
            End();
            throw;
        }
    }

    void Commit() override {
        // If this throws, the mutex stays held until Transaction's destructor calls Rollback.
        Script("COMMIT");
        End();
    }

    void Rollback() override {
        try {
            Script("ROLLBACK");
        } catch (...) {
            End();
            throw;
        }
        End();
    }

  private:
    static bool IsRetryable(int rc) {
        // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 0xff is 5, SQLITE_BUSY.
        int primary = rc & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }

    sqlite3_stmt* Prepare(std::string_view sql) {
        // The exact text is the key, so values belong in parameters; SQL built with values inside
        // would add an entry per value.
        auto it = statements_.find(std::string(sql));
        if (it != statements_.end()) {
            return it->second;
        }
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            Fail(rc, sql);
        }
        statements_.emplace(std::string(sql), stmt);
        return stmt;
    }

    [[noreturn]] void Fail(int rc, std::string_view sql) {
        std::string message = std::string("sqlite: ") + sqlite3_errmsg(db_) +
                              " in: " + std::string(sql.substr(0, 80));
        for (auto& [text, stmt] : statements_) {
            sqlite3_reset(stmt);
        }
        int extended = sqlite3_extended_errcode(db_);
        bool unique =
            extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY;
        throw StoreError(message, IsRetryable(rc), unique);
    }

    void End() {
        // A reading transaction never took the mutex, so there is nothing to release.
        if (writer_.owns_lock()) {
            writer_.unlock();
        }
    }

    // Shared ownership keeps the mutex alive for connections that outlast the store.
    std::shared_ptr<std::mutex> writeLock_;
    std::unique_lock<std::mutex> writer_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    ConfigureLibrary();
    // Either name would give each connection a private database of its own, so connections would
    // not see one another's data.
    if (path_.empty() || path_ == ":memory:") {
        throw std::invalid_argument("sqlite: needs a file path, got \"" + path_ + "\"");
    }
}

std::unique_ptr<Connection> SqliteStore::Open() {
    return std::make_unique<SqliteConnection>(path_, writeLock_);
}

}  // namespace aero::server
