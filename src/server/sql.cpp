/*
 * Holds the engine-independent part of database access: reading cells, a queue that stands in for
 * asynchronous sending, choosing a store by URL, and scoped transactions. The default Send runs a
 * statement at once and queues its outcome for Take.
 */
#include "server/sql.h"

#include <charconv>

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace aero::server {

const std::string& SqlResult::Text(std::size_t row, std::size_t col) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string kEmpty;
    const auto& cell = rows.at(row).at(col);
    return cell ? *cell : kEmpty;
}

std::int64_t SqlResult::Int(std::size_t row, std::size_t col) const {
    const auto& cell = rows.at(row).at(col);
    if (!cell) {
        return 0;
    }
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(cell->data(), cell->data() + cell->size(), value);
    // An empty cell or a number beyond 64 bits ends here, and is not retried.
    if (ec != std::errc()) {
        throw StoreError("not an integer: " + *cell, false);
    }
    (void)end;
    return value;
}

void Connection::Send(std::string_view sql, std::span<const SqlParam> params) {
    try {
        ran_.emplace_back(Run(sql, params));
    } catch (...) {
        // The failure waits its turn in the queue, so it surfaces from the matching Take.
        ran_.emplace_back(std::current_exception());
    }
}

SqlResult Connection::Take() {
    if (ran_.empty()) {
        throw std::logic_error("Take without a statement sent");
    }
    auto front = std::move(ran_.front());
    // Removed before any rethrow, so the next Take gets the next statement's outcome.
    ran_.pop_front();
    if (auto* failure = std::get_if<std::exception_ptr>(&front)) {
        std::rethrow_exception(*failure);
    }
    return std::get<SqlResult>(std::move(front));
}

std::unique_ptr<Store> OpenStore(const std::string& url) {
    if (url.rfind("sqlite:", 0) == 0) {
        return std::make_unique<SqliteStore>(url.substr(7));
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStore>(url);
    }
    throw std::invalid_argument("unknown database \"" + url +
                                "\": use sqlite:PATH or postgresql://...");
}

Transaction::Transaction(Connection& connection, bool write) : connection_(connection) {
    connection_.Begin(write);
}

Transaction::~Transaction() {
    if (open_) {
        try {
            connection_.Rollback();
        } catch (...) {
            // A broken connection has already rolled back; the caller sees the first error.
        }
    }
}

void Transaction::Commit() {
    connection_.Commit();
    // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
    open_ = false;
}

}  // namespace aero::server
