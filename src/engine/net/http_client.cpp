/*
 * Sends HTTP requests from the main thread, performs them on pool workers and brings the results
 * back as callbacks on the main thread. Send numbers an exchange and queues a job; the job
 * resolves the address, calls Perform, turns non-2xx answers into failures and posts a closure
 * tagged with the exchange number to callbacks_. RunCallbacks or RunAnswersOf later runs those
 * closures, while AwaitAnswers and RunAnswersOf can block on answered_ until the workers have
 * posted them.
 */
#include "engine/net/http_client.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/net/url.h"

namespace aero::net {

HttpClient::HttpClient(ClientOptions options)
    : options_(std::move(options)), pool_(std::make_unique<RequestPool>(options_.threads)) {}

HttpClient::~HttpClient() {
    pool_.reset();
}

void HttpClient::SetBackendUrl(std::string url) {
    SetBackendSource([url = std::move(url)](std::string&) { return url; });
}

void HttpClient::SetBackendSource(BackendSource source) {
    std::lock_guard lock(backendMutex_);
    backend_ = std::move(source);
}

std::string HttpClient::ResolveUrl(const std::string& url, std::string& problem) {
    if (url.empty() || url.front() != '/') {
        return url;
    }
    // Copied under the lock but called after it is released, because a source may block for long
    // and would otherwise hold up SetBackendSource.
    BackendSource source;
    {
        std::lock_guard lock(backendMutex_);
        source = backend_;
    }
    if (!source) {
        problem = "No game server is configured.";
        return "";
    }
    const std::string base = source(problem);
    return base.empty() ? "" : JoinUrl(base, url);
}

void HttpClient::Send(HttpRequest request, Success onSuccess, Failure onFailure) {
    ++outstanding_;
    // Pre-increment makes 1 the first number, so 0 does not name an exchange, which RunAnswersOf
    // relies on.
    const std::uint64_t exchange = ++lastExchange_;
    unanswered_.insert(exchange);
    pool_->Submit([this, exchange, request = std::move(request), onSuccess = std::move(onSuccess),
                   onFailure = std::move(onFailure)]() mutable {
        std::string problem;
        request.url = ResolveUrl(request.url, problem);
        std::variant<HttpResponse, NetFailure> result;
        if (request.url.empty()) {
            NetFailure failure;
            failure.kind = FailureKind::Unreachable;
            failure.message = problem;
            result = std::move(failure);
        } else {
            result = Perform(request, options_.transport);
        }
        if (auto* response = std::get_if<HttpResponse>(&result);
            response && (response->status < 200 || response->status > 299)) {
            // StatusFailure copies what it needs into a new object before the assignment destroys
            // the response that lives in result.
            result = StatusFailure(*response);
        }
        callbacks_.Post(
            [this, exchange, result = std::move(result), onSuccess = std::move(onSuccess),
             onFailure = std::move(onFailure)] {
                // The books are settled before the caller's callback, so a callback that asks
                // Outstanding or sends again no longer counts this exchange.
                --outstanding_;
                unanswered_.erase(exchange);
                if (const auto* response = std::get_if<HttpResponse>(&result)) {
                    if (onSuccess) {
                        onSuccess(*response);
                    }
                } else if (onFailure) {
                    onFailure(std::get<NetFailure>(result));
                }
            },
            exchange);
        // The waiters' predicates read callbacks_, which has its own mutex. Taking answeredMutex_
        // after Post means a waiter that just found its answer absent is already asleep when
        // notify_all comes, so the wake-up cannot be lost.
        std::lock_guard lock(answeredMutex_);
        answered_.notify_all();
    });
}

void HttpClient::AwaitAnswers() {
    // Only the main thread sends and runs callbacks, so Outstanding holds still while it waits;
    // the workers only add to the queue.
    std::unique_lock lock(answeredMutex_);
    answered_.wait(lock, [this] {
        return callbacks_.Pending() >= static_cast<std::size_t>(outstanding_.load());
    });
}

void HttpClient::RunAnswersOf(const std::vector<std::uint64_t>& exchanges,
                              std::chrono::milliseconds wait) {
    // Only this thread sends, so an exchange not sent by now never will be: waiting cannot help.
    for (const std::uint64_t exchange : exchanges) {
        if (exchange == 0 || exchange > lastExchange_) {
            throw AnswerMissing("exchange " + std::to_string(exchange) +
                                " has not been sent (this run has sent " +
                                std::to_string(lastExchange_) + ")");
        }
        if (!unanswered_.contains(exchange)) {
            throw AnswerMissing("exchange " + std::to_string(exchange) +
                                " has been answered already");
        }
    }
    {
        // One deadline covers the whole list: with a wait of 60000 ms, if the first answer takes
        // 50000 ms, the others have 10000 ms left.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        std::unique_lock lock(answeredMutex_);
        for (const std::uint64_t exchange : exchanges) {
            if (!answered_.wait_until(lock, deadline,
                                      [this, exchange] { return callbacks_.Holds(exchange); })) {
                throw AnswerMissing("exchange " + std::to_string(exchange) +
                                    " has no answer after " + std::to_string(wait.count()) + " ms");
            }
        }
    }
    callbacks_.RunTagged(exchanges);
}

NetFailure StatusFailure(const HttpResponse& response) {
    NetFailure failure;
    failure.kind = FailureKind::HttpStatus;
    failure.status = response.status;
    failure.body = response.body;
    // With exceptions off, a body that is not JSON gives a discarded value, for which is_object is
    // false, and the default sentence below is used.
    const auto json = nlohmann::json::parse(response.body, nullptr, false);
    if (json.is_object() && json.contains("error") && json["error"].is_object() &&
        json["error"].contains("message") && json["error"]["message"].is_string()) {
        failure.message = json["error"]["message"].get<std::string>();
    }
    if (failure.message.empty()) {
        failure.message =
            "The game server could not do that (HTTP " + std::to_string(response.status) + ").";
    }
    return failure;
}

}  // namespace aero::net
