#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>

namespace aero::server {

namespace {

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

bool IsRetryableState(const char* state) {
    // serialization_failure, deadlock_detected, lock_not_available
    return state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 ||
                     std::strcmp(state, "55P03") == 0);
}

void IgnoreNotice(void*, const char*) {}

class PostgresConnection : public Connection {
  public:
    explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            throw StoreError("postgresql: cannot connect: " + message, false);
        }
        PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
        Configure();
    }

    ~PostgresConnection() override { PQfinish(conn_); }

    Dialect Kind() const override { return Dialect::Postgres; }

    SqlResult Run(std::string_view sql, std::span<const SqlParam> params) override {
        Collect();
        const std::string& name = Prepare(sql);
        Texts texts(params);
        ResultPtr res(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()),
                                     texts.values.data(), nullptr, nullptr, 0),
                      &PQclear);
        Check(res.get(), sql);
        return Rows(res.get());
    }

    // In pipeline mode, each statement with a sync point of its own, so a failing one takes no
    // other with it.
    void Send(std::string_view sql, std::span<const SqlParam> params) override {
        if (prepared_.find(std::string(sql)) == prepared_.end()) {
            // Preparing waits for its answer, which pipeline mode does not allow.
            Collect();
            Prepare(sql);
        }
        if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && PQenterPipelineMode(conn_) != 1) {
            Check(nullptr, sql);
        }
        Texts texts(params);
        if (PQsendQueryPrepared(conn_, prepared_.at(std::string(sql)).c_str(),
                                static_cast<int>(params.size()), texts.values.data(), nullptr,
                                nullptr, 0) != 1 ||
            PQpipelineSync(conn_) != 1 || PQflush(conn_) != 0) {
            Fail(sql);
        }
        inFlight_.emplace_back(sql);
    }

    SqlResult Take() override {
        if (!collected_.empty()) {
            Sent sent = std::move(collected_.front());
            collected_.pop_front();
            Check(sent.result.get(), sent.sql);
            return Rows(sent.result.get());
        }
        if (inFlight_.empty()) {
            throw std::logic_error("Take without a statement sent");
        }
        Sent sent = Receive();
        Check(sent.result.get(), sent.sql);
        return Rows(sent.result.get());
    }

    void Script(std::string_view sql) override {
        Collect();
        std::string text(sql);
        ResultPtr res(PQexec(conn_, text.c_str()), &PQclear);
        Check(res.get(), sql);
    }

    void Begin(bool write) override { Script(write ? "BEGIN" : "BEGIN READ ONLY"); }

  private:
    // A statement sent and, once it came, its result.
    struct Sent {
        std::string sql;
        ResultPtr result{nullptr, &PQclear};
    };

    // The text form of each parameter, as libpq takes them.
    struct Texts {
        std::vector<std::string> texts;
        std::vector<const char*> values;
        explicit Texts(std::span<const SqlParam> params)
            : texts(params.size()), values(params.size()) {
            for (std::size_t i = 0; i < params.size(); ++i) {
                if (std::holds_alternative<std::int64_t>(params[i])) {
                    texts[i] = std::to_string(std::get<std::int64_t>(params[i]));
                    values[i] = texts[i].c_str();
                } else if (std::holds_alternative<std::string>(params[i])) {
                    values[i] = std::get<std::string>(params[i]).c_str();
                } else {
                    values[i] = nullptr;
                }
            }
        }
    };

    // The result of the oldest statement in flight, then its sync point; the last one ends
    // pipeline mode, so statements that wait for their answers may run again.
    Sent Receive() {
        Sent sent{std::move(inFlight_.front()), ResultPtr(nullptr, &PQclear)};
        inFlight_.pop_front();
        for (;;) {
            PGresult* res = PQgetResult(conn_);
            if (!res) {
                if (PQstatus(conn_) == CONNECTION_BAD) {
                    break;
                }
                continue;
            }
            if (PQresultStatus(res) == PGRES_PIPELINE_SYNC) {
                PQclear(res);
                break;
            }
            if (sent.result) {
                PQclear(res);
            } else {
                sent.result.reset(res);
            }
        }
        if (inFlight_.empty() && PQstatus(conn_) == CONNECTION_OK) {
            PQexitPipelineMode(conn_);
        }
        return sent;
    }

    // Keeps the results still coming for Take, so another statement may run.
    void Collect() {
        while (!inFlight_.empty()) {
            collected_.push_back(Receive());
        }
    }

    // Sending failed: the connection is no use for what was in flight either.
    [[noreturn]] void Fail(std::string_view sql) {
        inFlight_.clear();
        Check(nullptr, sql);
        throw StoreError("postgresql: cannot send: " + std::string(PQerrorMessage(conn_)), false);
    }

    static SqlResult Rows(PGresult* res) {
        SqlResult result;
        int rows = PQntuples(res);
        int cols = PQnfields(res);
        result.rows.resize(rows);
        for (int r = 0; r < rows; ++r) {
            auto& row = result.rows[r];
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(res, r, c)) {
                    row.emplace_back();
                } else {
                    row.emplace_back(std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c)));
                }
            }
        }
        return result;
    }

    // Every statement is prepared once and then run with one plan for any parameter: the board
    // read of several players is planned for a hundred of them, and PostgreSQL, finding that
    // dearer than a plan for the few it is given, would otherwise plan it again on every run,
    // which costs more than the read. That estimate would also have each run compile the plan
    // to machine code first, 40-50 ms; the service's statements are all keyed lookups and short
    // walks, which never gain from it.
    void Configure() {
        ResultPtr res(PQexec(conn_, "SET plan_cache_mode = force_generic_plan; SET jit = off"),
                      &PQclear);
        if (PQresultStatus(res.get()) != PGRES_COMMAND_OK) {
            throw StoreError(std::string("postgresql: ") + PQerrorMessage(conn_), false);
        }
    }

    const std::string& Prepare(std::string_view sql) {
        auto it = prepared_.find(std::string(sql));
        if (it != prepared_.end()) {
            return it->second;
        }
        std::string name = "s" + std::to_string(prepared_.size());
        std::string text(sql);
        ResultPtr res(PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr), &PQclear);
        Check(res.get(), sql);
        return prepared_.emplace(std::move(text), std::move(name)).first->second;
    }

    void Check(PGresult* res, std::string_view sql) {
        ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            return;
        }
        std::string message = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
        const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        bool retryable = IsRetryableState(state);
        if (PQstatus(conn_) == CONNECTION_BAD) {
            // The server went away; a fresh session needs its statements prepared again, and
            // nothing sent before comes.
            PQreset(conn_);
            prepared_.clear();
            inFlight_.clear();
            collected_.clear();
            retryable = PQstatus(conn_) == CONNECTION_OK;
            if (retryable) {
                Configure();
            }
        }
        bool unique = state && std::strcmp(state, "23505") == 0;
        throw StoreError("postgresql: " + message + " in: " + std::string(sql.substr(0, 80)),
                         retryable, unique);
    }

    PGconn* conn_;
    std::unordered_map<std::string, std::string> prepared_;
    std::deque<std::string> inFlight_;
    std::deque<Sent> collected_;
};

}  // namespace

PostgresStore::PostgresStore(std::string url) : url_(std::move(url)) {}

std::unique_ptr<Connection> PostgresStore::Open() {
    return std::make_unique<PostgresConnection>(url_);
}

std::string PostgresStore::Describe() const {
    // postgresql://user:secret@host/db -> postgresql://user:***@host/db; password=... likewise.
    std::string shown = url_;
    std::size_t start = shown.find("://");
    if (start != std::string::npos) {
        start += 3;
        std::size_t at = shown.find('@', start);
        std::size_t slash = shown.find('/', start);
        if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
            std::size_t colon = shown.find(':', start);
            if (colon != std::string::npos && colon < at) {
                shown.replace(colon + 1, at - colon - 1, "***");
            }
        }
    }
    for (std::size_t key = shown.find("password="); key != std::string::npos;
         key = shown.find("password=", key + 1)) {
        std::size_t from = key + 9;
        std::size_t to = shown.find('&', from);
        shown.replace(from, (to == std::string::npos ? shown.size() : to) - from, "***");
    }
    return shown;
}

}  // namespace aero::server
