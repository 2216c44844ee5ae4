/*
 * Turns a request into a status and a JSON body. Handle routes by path, Prepare parses the body
 * into an Operation, and RunOnce runs that operation with its session check, transaction and
 * idempotency record. Board reads can go another way: SendBatch sends them as one shared statement
 * and TakeBatch collects the results, falling back to Handle when that statement fails. A broken
 * rule travels as a thrown Refusal and ends as an error answer, while a retryable StoreError makes
 * Handle run the operation again. Handle does no rate limiting, so the caller has to ask Admit
 * beforehand.
 */
#include "server/service.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "protocol/messages.h"
#include "server/accounts.h"
#include "server/answer_json.h"
#include "server/economy.h"
#include "server/leaderboard.h"
#include "server/refusal.h"

namespace aero::server {

namespace p = protocol;
using p::ErrorCode;

namespace {

// Counts the first try too. Handle sleeps 1, 4, 9 and 16 ms between tries, so a request that keeps
// losing lock races fails after 30 ms of sleep on top of its five runs.
constexpr int kAttempts = 5;
constexpr std::size_t kMaxString = 256;

/// One operation, its body already parsed and checked: what runs inside the transaction.
struct Operation {
    /// Authenticate before the operation runs; off for login, and for a read whose own
    /// statement checks the session.
    bool needsSession = true;
    // Asks for a writing transaction and, together with needsSession, decides whether RunOnce
    // honours an idempotency key.
    bool mutating = false;
    /// A read whose statements may each see the database as it is when it runs: it needs no
    /// transaction, which saves its two round trips on a remote database.
    bool ownSnapshots = false;
    // May be called once per attempt for the same request, so it must not use up what it captured.
    // The account is empty when needsSession is off.
    std::function<std::string(Connection&, const std::string& account, std::int64_t now)> run;
};

template <typename T>
std::string Body(const T& answer) {
    return nlohmann::json(answer).dump();
}

// Overload resolution prefers this to the template, so a board answer is written straight to text
// without building a json tree.
std::string Body(const p::LeaderboardAnswer& answer) {
    std::string out;
    WriteLeaderboardAnswer(answer, out);
    return out;
}

ServiceAnswer ErrorOf(ErrorCode code, const std::string& message) {
    nlohmann::json j = p::ErrorAnswer{code, message};
    return {p::ErrorHttpStatus(code), j.dump(), 0, {}};
}

void CapStrings(const nlohmann::json& j) {
    if (j.is_string() && j.get_ref<const std::string&>().size() > kMaxString) {
        throw Refusal(ErrorCode::BadRequest,
                      "A text field is longer than " + std::to_string(kMaxString) + " bytes.");
    }
    if (j.is_structured()) {
        // Iterating over an object visits its values, so the length of key names is not measured.
        for (const auto& item : j) {
            CapStrings(item);
        }
    }
}

// Every number of a request is a whole one; a fraction or an exponent beyond 64 bits would only
// be cut (or overflow) on the way into an integer member.
void RefuseFractions(const nlohmann::json& j) {
    // The spelling decides, not the value: 2.0 and 1e3 parse as floats and are refused like 2.5.
    // An integer too large for 64 bits is also stored as a float by the parser and stops here.
    if (j.is_number_float()) {
        throw Refusal(ErrorCode::BadRequest, "A number in the request is not a whole number.");
    }
    if (j.is_structured()) {
        for (const auto& item : j) {
            RefuseFractions(item);
        }
    }
}

template <typename T>
T Parse(const std::string& body) {
    nlohmann::json j = p::ParseBody<nlohmann::json>(body);
    // Has to look at the raw JSON: after the conversion below, 2.5 in an integer member would
    // already be 2.
    RefuseFractions(j);
    T value;
    try {
        value = j.get<T>();
    } catch (const nlohmann::json::exception& e) {
        // Handle answers a ProtocolError with BadRequest. The json library's own exception would
        // reach its last catch and come out as Internal.
        throw p::ProtocolError(std::string("The request body is malformed: ") + e.what());
    }
    CapStrings(nlohmann::json(value));
    return value;
}

// Runs once per request, outside the retry loop, so a retry repeats database work but no parsing.
// The operations hold copies of the request but mere pointers to the title and the receipt
// verifier, which must outlive them; Handle passes members of the Service.
Operation Prepare(const std::string& path, const std::string& body, const std::string& token,
                  const TitleSettings& title, const ReceiptVerifier& receipts) {
    const TitleSettings* t = &title;
    if (path == p::kLoginPath) {
        auto req = Parse<p::LoginRequest>(body);
        // Before login there is no account to file an idempotency key under, so RunOnce ignores a
        // key sent with this operation.
        return {false, true, false, [t, req](Connection& db, const std::string&, std::int64_t now) {
                    return Body(Login(db, *t, req, now));
                }};
    }
    if (path == p::kDisplayNamePath) {
        auto req = Parse<p::DisplayNameRequest>(body);
        return {true, true, false,
                [t, req](Connection& db, const std::string& account, std::int64_t) {
                    return Body(SetDisplayName(db, *t, account, req));
                }};
    }
    if (path == p::kRecoveryPath) {
        // The password is hashed here, before the transaction, and never kept in the request.
        auto credentials = PrepareRecovery(Parse<p::RecoveryRequest>(body));
        // A retry reuses the prepared credentials and does not repeat the hashing.
        return {true, true, false,
                [credentials](Connection& db, const std::string& account, std::int64_t) {
                    return Body(AddRecovery(db, account, credentials));
                }};
    }
    if (path == p::kLeaderboardPath) {
        auto req = Parse<p::LeaderboardRequest>(body);
        // The board's one statement checks the session itself.
        return {false, false, true,
                [t, req, token](Connection& db, const std::string&, std::int64_t now) {
                    // The token is captured because RunOnce authenticates nobody for this
                    // operation and passes an empty account.
                    return Body(AroundSession(db, *t, token, now, req));
                }};
    }
    if (path == p::kStatisticsPath) {
        auto req = Parse<p::StatisticsRequest>(body);
        return {true, true, false,
                [t, req](Connection& db, const std::string& account, std::int64_t) {
                    return Body(UpdateStatistics(db, *t, account, req));
                }};
    }
    if (path == p::kInventoryPath) {
        // The operation takes no input. An empty body is accepted, and any other is parsed just
        // for its syntax, without the fraction and length checks of Parse.
        if (!body.empty()) {
            p::ParseBody<nlohmann::json>(body);
        }
        return {true, false, false, [](Connection& db, const std::string& account, std::int64_t) {
                    return Body(GetInventory(db, account));
                }};
    }
    if (path == p::kAddCurrencyPath) {
        auto req = Parse<p::AddCurrencyRequest>(body);
        const ReceiptVerifier* r = &receipts;
        return {true, true, false,
                [t, r, req](Connection& db, const std::string& account, std::int64_t now) {
                    return Body(AddCurrency(db, *t, *r, account, req, now));
                }};
    }
    if (path == p::kCatalogPath) {
        auto req = Parse<p::CatalogRequest>(body);
        return {true, false, false, [t, req](Connection& db, const std::string&, std::int64_t) {
                    return Body(GetCatalog(db, *t, req));
                }};
    }
    if (path == p::kPurchasePath) {
        auto req = Parse<p::PurchaseRequest>(body);
        return {true, true, false,
                [t, req](Connection& db, const std::string& account, std::int64_t now) {
                    return Body(Purchase(db, *t, account, req, now));
                }};
    }
    // Handle checks the path against kPaths first, so this is reached when a path is listed there
    // but has no branch here. Keep the two in step.
    throw std::logic_error("no operation at " + path);
}

// An empty key passes and means that the request carries none. Space and DEL are refused, and so
// are bytes from 0x80 up: they are negative where char is signed and above 0x7F where it is not.
bool ValidKey(const std::string& key) {
    if (key.size() > 64) {
        return false;
    }
    for (char c : key) {
        if (c <= 0x20 || c >= 0x7F) {
            return false;
        }
    }
    return true;
}

ServiceAnswer RunOnce(Connection& db, const Operation& op, const ServiceRequest& request,
                      const std::string& path, std::int64_t now) {
    // No transaction is opened here, so nothing ties several statements of such an operation to
    // one view of the data.
    if (op.ownSnapshots) {
        std::string account = op.needsSession ? Authenticate(db, request.token, now) : "";
        return {200, op.run(db, account, now), 0, {}};
    }
    // Opened before the session check, so the check and the operation share one transaction.
    // Leaving by an exception rolls it back through the destructor.
    Transaction tx(db, op.mutating);
    std::string account = op.needsSession ? Authenticate(db, request.token, now) : "";
    // Nothing is recorded on this path. A Refusal from the operation skips Commit, which undoes
    // whatever it had written.
    if (!op.mutating || request.idempotencyKey.empty() || !op.needsSession) {
        ServiceAnswer answer{200, op.run(db, account, now), 0, {}};
        tx.Commit();
        return answer;
    }
    // RETURNING yields a row only if this request inserted the key, so an empty result means that
    // the key was taken before. The status 0 is a placeholder inside the transaction: the UPDATE
    // below replaces it before the commit.
    SqlResult claimed = db.Run(
        "INSERT INTO idempotency (account_id, key, operation, status, body, created_at) "
        "VALUES ($1, $2, $3, 0, '', $4) ON CONFLICT (account_id, key) DO NOTHING RETURNING key",
        {account, request.idempotencyKey, path, now});
    if (claimed.Empty()) {
        SqlResult first = db.Run(
            "SELECT operation, status, body FROM idempotency WHERE account_id = $1 AND key = $2",
            {account, request.idempotencyKey});
        // Keys are unique per account, not per operation, so a key first used for a purchase
        // cannot fetch that answer from another path.
        if (first.Text(0, 0) != path) {
            throw Refusal(ErrorCode::IdempotencyKeyReused,
                          "This request key was already used for another operation.");
        }
        // Replays the recorded answer without running the operation: a purchase sent twice with
        // one key is carried out once and answered twice alike. Nothing was written here, so the
        // rollback on return loses nothing.
        return {static_cast<int>(first.Int(0, 1)), first.Text(0, 2), 0, {}};
    }
    ServiceAnswer answer;
    // A refusal must undo the operation's writes yet keep the claimed key, so that a repeat gets
    // the same refusal. A StoreError is not caught here: it rolls back the claim as well, which
    // leaves the key free for the next attempt.
    db.Script("SAVEPOINT operation");
    try {
        answer = {200, op.run(db, account, now), 0, {}};
    } catch (const Refusal& refusal) {
        db.Script("ROLLBACK TO SAVEPOINT operation");
        answer = ErrorOf(refusal.Code(), refusal.what());
    }
    // The answer is stored in the same transaction as the operation's effects, so neither can be
    // committed without the other.
    db.Run("UPDATE idempotency SET status = $3, body = $4 WHERE account_id = $1 AND key = $2",
           {account, request.idempotencyKey, std::int64_t{answer.status}, answer.body});
    tx.Commit();
    return answer;
}

}  // namespace

std::int64_t WallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The later members read title_, not the parameter, which has been moved from by then; this relies
// on title_ being declared first. An empty clock falls back to the wall clock. An address gets ten
// times the burst of a token: a burst of 20 per token allows 200 per address.
Service::Service(TitleSettings title, Clock clock)
    : title_(std::move(title)),
      receipts_(title_.storePublicKeys),
      clock_(clock ? std::move(clock) : Clock(WallClockSeconds)),
      byAddress_(title_.addressRatePerSecond, title_.burst * 10),
      byToken_(title_.tokenRatePerSecond, title_.burst) {}

ServiceAnswer Service::Unavailable() {
    ServiceAnswer answer =
        ErrorOf(ErrorCode::Internal, "The service cannot reach its database; please try again.");
    answer.failure = "no database connection";
    return answer;
}

ServiceAnswer Service::Admit(const ServiceRequest& request) {
    if (request.body.size() > kMaxBody) {
        return ErrorOf(ErrorCode::BodyTooLarge, "The request is too large.");
    }
    // The token's limiter is asked only after the address has passed, so a request refused for its
    // address is not counted against its token.
    int wait = byAddress_.Admit(request.peer);
    if (wait == 0 && !request.token.empty()) {
        wait = byToken_.Admit(request.token);
    }
    if (wait > 0) {
        ServiceAnswer answer =
            ErrorOf(ErrorCode::RateLimited, "Too many requests; please wait a moment.");
        answer.retryAfter = wait;
        return answer;
    }
    return {0, "", 0, {}};
}

// Looks at the method and path alone, so a true result says nothing about the body; SendBatch
// still has to parse it. Without a '?' the whole target is compared.
bool Service::Batchable(const ServiceRequest& request) {
    return request.method == "POST" &&
           std::string_view(request.target).substr(0, request.target.find('?')) ==
               p::kLeaderboardPath;
}

// Slot i of the answers belongs to request i, and readOf maps the reads back to those slots. With
// a board read, a purchase and a board read, answers[1] is filled here and readOf becomes {0, 2}.
SentBatch Service::SendBatch(Connection& db, std::span<const ServiceRequest* const> requests) {
    SentBatch sent;
    sent.answers.resize(requests.size());
    std::vector<SessionRead> reads;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const ServiceRequest& request = *requests[i];
        std::optional<p::LeaderboardRequest> body;
        if (Batchable(request) && request.body.size() <= kMaxBody &&
            ValidKey(request.idempotencyKey)) {
            try {
                body = Parse<p::LeaderboardRequest>(request.body);
            } catch (const std::exception&) {
                // Handle answers it, after the session check a malformed body waits for.
            }
        }
        if (!body) {
            // Runs to its end before the shared statement is sent, even when board reads stand
            // ahead of it in the batch.
            sent.answers[i] = Handle(db, request);
            continue;
        }
        reads.push_back({request.token, std::move(*body)});
        sent.readOf.push_back(i);
    }
    if (!reads.empty()) {
        try {
            // The clock is read once, so the sessions of the whole batch are judged at the same
            // second.
            sent.reads = SendBoardReads(db, title_, reads, clock_());
        } catch (const std::exception&) {
            // TakeBatch answers each read on its own.
        }
    }
    return sent;
}

std::vector<ServiceAnswer> Service::TakeBatch(Connection& db,
                                              std::span<const ServiceRequest* const> requests,
                                              SentBatch sent) {
    if (sent.readOf.empty()) {
        return std::move(sent.answers);
    }
    try {
        if (!sent.reads) {
            // Jumps to the fallback below, the same way out as for a statement that failed while
            // running.
            throw StoreError("the board reads were not sent", false);
        }
        std::vector<BoardReadResult> results = TakeBoardReads(db, std::move(*sent.reads));
        for (std::size_t j = 0; j < results.size(); ++j) {
            const BoardReadResult& result = results[j];
            // Results come in the order the reads were sent, so result j belongs to request
            // readOf[j]. A refusal fills its own slot and leaves the other reads alone.
            sent.answers[sent.readOf[j]] =
                result.refusal ? ErrorOf(result.refusal->Code(), result.refusal->what())
                               : ServiceAnswer{200, Body(result.answer), 0, {}};
        }
    } catch (const std::exception&) {
        // The store failed the shared statement: each read again on its own, with Handle's
        // retries and its answer to a failure.
        for (std::size_t i : sent.readOf) {
            // Overwrites slots that may already have been filled before the failure.
            sent.answers[i] = Handle(db, *requests[i]);
        }
    }
    return std::move(sent.answers);
}

std::vector<ServiceAnswer> Service::HandleBatch(Connection& db,
                                                std::span<const ServiceRequest* const> requests) {
    return TakeBatch(db, requests, SendBatch(db, requests));
}

// Checks run from cheap to costly: size, key, path and method need no database. What is thrown
// inside becomes an error answer in the catch blocks at the end.
ServiceAnswer Service::Handle(Connection& db, const ServiceRequest& request) {
    std::string path = request.target.substr(0, request.target.find('?'));
    try {
        if (path == p::kHealthPath) {
            if (request.method != "GET") {
                return ErrorOf(ErrorCode::MethodNotAllowed, "Use GET for the health check.");
            }
            // Makes the health check depend on the database: if this throws, the answer is an
            // Internal error.
            db.Run("SELECT 1");
            return {200, R"({"status":"ok"})", 0, {}};
        }
        if (request.body.size() > kMaxBody) {
            return ErrorOf(ErrorCode::BodyTooLarge, "The request is too large.");
        }
        if (!ValidKey(request.idempotencyKey)) {
            return ErrorOf(ErrorCode::BadRequest,
                           "The request key must be up to 64 printable characters.");
        }
        static constexpr const char* kPaths[] = {
            p::kLoginPath,       p::kDisplayNamePath, p::kRecoveryPath,
            p::kLeaderboardPath, p::kStatisticsPath,  p::kInventoryPath,
            p::kAddCurrencyPath, p::kCatalogPath,     p::kPurchasePath};
        if (std::find(std::begin(kPaths), std::end(kPaths), path) == std::end(kPaths)) {
            return ErrorOf(ErrorCode::NotFound,
                           "There is no operation at " + path.substr(0, 64) + ".");
        }
        if (request.method != "POST") {
            return ErrorOf(ErrorCode::MethodNotAllowed, "Use POST for " + path + ".");
        }
        Operation op;
        try {
            op = Prepare(path, request.body, request.token, title_, receipts_);
        } catch (const std::exception&) {
            // A caller without a live session learns that first, whatever its body holds.
            if (path != p::kLoginPath) {
                // A Refusal thrown by Authenticate takes the place of the body's error. If the
                // session is live, the throw below passes on the original exception.
                Transaction tx(db, false);
                Authenticate(db, request.token, clock_());
            }
            throw;
        }
        for (int attempt = 1;; ++attempt) {
            try {
                // Each attempt reads the clock anew and starts from a fresh transaction, because
                // the failed one has been rolled back as a whole.
                return RunOnce(db, op, request, path, clock_());
            } catch (const StoreError& e) {
                if (!e.Retryable() || attempt == kAttempts) {
                    throw;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(attempt * attempt));
            }
        }
    } catch (const Refusal& refusal) {
        return ErrorOf(refusal.Code(), refusal.what());
    } catch (const p::ProtocolError& e) {
        return ErrorOf(ErrorCode::BadRequest, e.what());
    } catch (const std::exception& e) {
        ServiceAnswer answer = ErrorOf(
            ErrorCode::Internal, "The service could not complete the request; please try again.");
        // The cause goes to the log field, while the body carries just the fixed text above.
        answer.failure = e.what();
        return answer;
    }
}

}  // namespace aero::server
