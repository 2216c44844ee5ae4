#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/leaderboard.h"
#include "server/rate_limiter.h"
#include "server/sql.h"
#include "server/store_receipts.h"
#include "server/title_settings.h"

namespace aero::server {

/// One request as the transport hands it over.
struct ServiceRequest {
    std::string method;
    std::string target;
    std::string body;
    std::string token;
    std::string idempotencyKey;
    std::string peer;
};

struct ServiceAnswer {
    int status = 200;
    std::string body;
    /// Seconds, for a 429; 0 otherwise.
    int retryAfter = 0;
    /// For the server's own log: what went wrong inside a 500. Never sent.
    std::string failure;
};

/// A batch of requests whose board reads are sent and not yet answered (Service::SendBatch).
struct SentBatch {
    std::vector<ServiceAnswer> answers;
    /// The requests the board's statement answers, and that statement, unless sending it failed.
    std::vector<std::size_t> readOf;
    std::optional<SentBoardReads> reads;
};

/// The operations of the service, free of any transport: routing, body checks, sessions,
/// idempotency and the transaction around each operation. Handle runs on a database worker with
/// that worker's connection; Admit runs anywhere and touches no database.
class Service {
  public:
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch

    static constexpr std::size_t kMaxBody = 16 * 1024;

    Service(TitleSettings title, Clock clock);

    /// Refuses, before any database work, a request over its rate (per address and per token)
    /// or with a body over the cap; an answer with status 0 lets it through.
    ServiceAnswer Admit(const ServiceRequest& request);

    ServiceAnswer Handle(Connection& db, const ServiceRequest& request);

    /// Whether the request is a board read, which HandleBatch may answer together with others.
    static bool Batchable(const ServiceRequest& request);

    /// Answers several requests as Handle would, each its own answer; the well-formed board reads
    /// among them share one statement on PostgreSQL, so a busy server makes one round trip and
    /// sets up one plan for many players. Runs on a database worker like Handle.
    std::vector<ServiceAnswer> HandleBatch(Connection& db,
                                           std::span<const ServiceRequest* const> requests);

    /// HandleBatch in two halves, so a worker can send the next batch's statement before it
    /// answers this one: SendBatch answers the requests that are not well-formed board reads and
    /// sends the statement of the others; TakeBatch, once for each SendBatch and in the same
    /// order, answers them all.
    SentBatch SendBatch(Connection& db, std::span<const ServiceRequest* const> requests);
    std::vector<ServiceAnswer> TakeBatch(Connection& db,
                                         std::span<const ServiceRequest* const> requests,
                                         SentBatch sent);

    /// The answer when no database connection can be had.
    static ServiceAnswer Unavailable();

    const TitleSettings& Title() const { return title_; }

  private:
    TitleSettings title_;
    ReceiptVerifier receipts_;
    Clock clock_;
    RateLimiter byAddress_;
    RateLimiter byToken_;
};

/// The wall clock in seconds.
std::int64_t WallClockSeconds();

}  // namespace aero::server
