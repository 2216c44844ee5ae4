#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace aero::server {

/// The two database engines the service runs on; SQL that differs between them asks for it.
enum class Dialect { Sqlite, Postgres };

/// A statement parameter. Statements number them $1, $2, ... in both dialects.
using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;

/// A failure of the database itself (not a refusal of the service's rules).
class StoreError : public std::runtime_error {
  public:
    /// Transient: the transaction lost a lock race (deadlock, busy, serialization) and may be run
    /// again as a whole.
    StoreError(const std::string& what, bool retryable, bool uniqueViolation = false)
        : std::runtime_error(what), retryable_(retryable), unique_(uniqueViolation) {}
    bool Retryable() const { return retryable_; }
    /// A unique key refused the row.
    bool UniqueViolation() const { return unique_; }

  private:
    bool retryable_;
    bool unique_;
};

/// The rows of one statement, every cell as text (or none for NULL).
class SqlResult {
  public:
    std::vector<std::vector<std::optional<std::string>>> rows;

    bool Empty() const { return rows.empty(); }
    std::size_t Size() const { return rows.size(); }
    bool IsNull(std::size_t row, std::size_t col) const { return !rows.at(row).at(col); }
    /// The cell as text; NULL reads as "".
    const std::string& Text(std::size_t row, std::size_t col) const;
    /// The cell as an integer; NULL reads as 0.
    std::int64_t Int(std::size_t row, std::size_t col) const;
};

/// One session with the database, used by one thread at a time. Statements are prepared once
/// per connection and kept.
class Connection {
  public:
    virtual ~Connection() = default;
    virtual Dialect Kind() const = 0;
    /// Runs one parameterized statement.
    virtual SqlResult Run(std::string_view sql, std::span<const SqlParam> params) = 0;
    SqlResult Run(std::string_view sql, std::initializer_list<SqlParam> params = {}) {
        return Run(sql, std::span<const SqlParam>(params.begin(), params.size()));
    }
    /// Sends one parameterized statement and returns before its rows come, so the caller can
    /// work while the database runs it; Take returns the rows of the statements sent, in the
    /// order sent, or throws what Run would have thrown. Run and Script first collect the rows
    /// still coming. A store with no round trip to hide (SQLite) runs the statement here.
    virtual void Send(std::string_view sql, std::span<const SqlParam> params);
    void Send(std::string_view sql, std::initializer_list<SqlParam> params) {
        Send(sql, std::span<const SqlParam>(params.begin(), params.size()));
    }
    virtual SqlResult Take();
    /// Runs a script of statements without parameters (schema changes).
    virtual void Script(std::string_view sql) = 0;
    /// Opens a transaction; a writing one takes the write lock up front where the engine needs
    /// it, so two writers never deadlock on an upgrade.
    virtual void Begin(bool write) = 0;
    virtual void Commit() { Script("COMMIT"); }
    virtual void Rollback() { Script("ROLLBACK"); }

  private:
    // What Send ran at once, for Take.
    std::deque<std::variant<SqlResult, std::exception_ptr>> ran_;
};

/// Where connections come from: an SQLite file or a PostgreSQL server.
class Store {
  public:
    virtual ~Store() = default;
    virtual Dialect Kind() const = 0;
    virtual std::unique_ptr<Connection> Open() = 0;
    /// Says where the data lives, with no password in it.
    virtual std::string Describe() const = 0;
};

/// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); anything else throws
/// std::invalid_argument.
std::unique_ptr<Store> OpenStore(const std::string& url);

/// Commits when Commit is called, rolls back when it goes out of scope without.
class Transaction {
  public:
    Transaction(Connection& connection, bool write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

  private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace aero::server
