/*
 * Keeps writes to the server on disk until they are accepted, refused for good or have failed too
 * often. Send and Keep append to writes_ and save it; Transmit sends one write, and its callbacks
 * settle the entry by key: they remove it, count a server error or leave it for Resend.
 */
#include "engine/net/retry_queue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/device/data_folder.h"
#include "engine/diag/log.h"
#include "engine/random/secure_random.h"

namespace aero::net {

namespace {

constexpr std::size_t kKeyBytes = 16;

// Most 4xx answers would be the same next time, so the write is dropped; 401 and 429 are exempt
// because a new login or a pause can change them.
bool Refused(const NetFailure& failure) {
    return failure.kind == FailureKind::HttpStatus && failure.status >= 400 &&
           failure.status < 500 && failure.status != 401 && failure.status != 429;
}

bool ServerError(const NetFailure& failure) {
    return failure.kind == FailureKind::HttpStatus && failure.status >= 500;
}

std::vector<PendingWrite> Parse(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text);
    std::vector<PendingWrite> writes;
    for (const auto& entry : json.at("writes")) {
        // at throws on a missing field, which fails the whole file, while an entry without
        // serverErrors loads with 0.
        writes.push_back({entry.at("path").get<std::string>(), entry.at("body").get<std::string>(),
                          entry.at("key").get<std::string>(), entry.value("serverErrors", 0)});
    }
    return writes;
}

}  // namespace

RetryQueue::RetryQueue(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Closed before the rename below, since Windows generally does not rename a file that is open.
    in.close();
    try {
        writes_ = Parse(text.str());
    } catch (const std::exception& error) {
        // Moved aside because the next Save would overwrite it. writes_ is still empty here, as
        // Parse threw before the assignment.
        std::filesystem::path aside = file_;
        aside += ".damaged";
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        Log::Error("the unsent writes in " + file_.string() + " cannot be read (" + error.what() +
                   "); the file was moved to " + aside.string());
    }
}

void RetryQueue::Send(HttpClient& client, std::string path, std::string body,
                      const Headers& headers, HttpClient::Success onSuccess,
                      HttpClient::Failure onFailure) {
    writes_.push_back({std::move(path), std::move(body), SecureRandomHex(kKeyBytes)});
    // Saved before sending, so the write and its key survive a crash during the exchange. The key
    // stays the same on each resend, which lets a server recognise a repeat.
    Save();
    Transmit(client, writes_.back(), headers, std::move(onSuccess), std::move(onFailure));
}

void RetryQueue::Keep(std::string path, std::string body) {
    writes_.push_back({std::move(path), std::move(body), SecureRandomHex(kKeyBytes)});
    Save();
}

void RetryQueue::Resend(HttpClient& client, const Headers& headers, Accepted accepted) {
    for (const PendingWrite& write : std::vector<PendingWrite>(writes_)) {
        // A write whose answer is pending is skipped, so repeated calls do not send it twice at
        // once. inFlight_ is not saved, so after a restart the loaded writes are all eligible.
        if (!inFlight_.contains(write.idempotencyKey)) {
            HttpClient::Success onSuccess;
            if (accepted) {
                onSuccess = [accepted, path = write.path](const HttpResponse&) { accepted(path); };
            }
            Transmit(client, write, headers, std::move(onSuccess), nullptr);
        }
    }
}

void RetryQueue::Transmit(HttpClient& client, const PendingWrite& write, const Headers& headers,
                          HttpClient::Success onSuccess, HttpClient::Failure onFailure) {
    HttpRequest request;
    request.url = write.path;
    request.body = write.body;
    request.headers = headers;
    request.headers.emplace_back(kIdempotencyHeader, write.idempotencyKey);
    const std::string key = write.idempotencyKey;
    inFlight_.insert(key);
    // The queue is the owner's and outlives the client's callbacks (both live until the engine
    // goes, and the client is torn down first).
    client.Send(
        std::move(request),
        [this, key, onSuccess = std::move(onSuccess)](const HttpResponse& response) {
            inFlight_.erase(key);
            Remove(key);
            if (onSuccess) {
                onSuccess(response);
            }
        },
        [this, key, onFailure = std::move(onFailure)](const NetFailure& failure) {
            // A 404 removes the write, a 503 raises its count, and a 401, 429 or time-out leaves
            // it unchanged for a later Resend.
            inFlight_.erase(key);
            if (Refused(failure)) {
                Remove(key);
            } else if (ServerError(failure)) {
                CountServerError(key);
            }
            if (onFailure) {
                onFailure(failure);
            }
        });
}

void RetryQueue::Remove(const std::string& key) {
    std::erase_if(writes_, [&key](const PendingWrite& w) { return w.idempotencyKey == key; });
    Save();
}

void RetryQueue::CountServerError(const std::string& key) {
    for (PendingWrite& write : writes_) {
        // The && raises the count only for the matching write, which is dropped once the count
        // reaches kMaxServerErrors.
        if (write.idempotencyKey == key && ++write.serverErrors >= kMaxServerErrors) {
            Log::Error("a write to " + write.path + " failed on the server " +
                       std::to_string(write.serverErrors) +
                       " times and was dropped: " + write.body);
            // Erasing invalidates write and the loop's iterators, so the log line comes first and
            // the return follows at once.
            Remove(key);
            return;
        }
    }
    // Stores the raised count, so it carries on after a restart.
    Save();
}

void RetryQueue::Save() {
    nlohmann::json writes = nlohmann::json::array();
    for (const PendingWrite& write : writes_) {
        writes.push_back({{"path", write.path},
                          {"body", write.body},
                          {"key", write.idempotencyKey},
                          {"serverErrors", write.serverErrors}});
    }
    std::string error;
    // Coin grants and scores are the account's; other users of the machine have no business
    // reading or replaying them.
    if (!DataFolder::WriteTextFileAtomic(file_, nlohmann::json{{"writes", writes}}.dump(), &error,
                                         true)) {
        // A failed save is only logged: the writes stay in memory, and the next Save tries again
        // with the full list.
        Log::Error("cannot keep the unsent writes: " + error);
    }
}

}  // namespace aero::net
