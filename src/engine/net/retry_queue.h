#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"

namespace aero::net {

/// The header a server reads to answer a repeated write with its first answer.
inline constexpr const char* kIdempotencyHeader = "Idempotency-Key";

/// A write that must reach the server once (a coin grant, a score post).
struct PendingWrite {
    std::string path;
    std::string body;
    std::string idempotencyKey;
    /// 5xx answers so far: a write the server keeps failing on is given up after a few.
    int serverErrors = 0;
};

/// Writes that must not be lost for want of a connection. Each write is kept in a file of the
/// data folder before it is sent and leaves the file once the server has answered it, with a
/// success or a refusal (4xx: sending it again would be refused again). A write that got no
/// answer, a 5xx, or a 401 or 429 (the session or the rate, not the write, was refused) stays and
/// goes again with the same idempotency key on the next Resend, so the server applies it once
/// however often it arrives. After kMaxServerErrors 5xx answers a write is dropped with a logged
/// error: one the server cannot digest would otherwise go again on every login forever.
class RetryQueue {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    /// A resent write the server accepted: its path.
    using Accepted = std::function<void(const std::string& path)>;

    static constexpr int kMaxServerErrors = 5;

    /// Reads the writes kept in `file`. A damaged file is moved aside to `file`.damaged (with
    /// one logged error) and the queue starts empty.
    explicit RetryQueue(std::filesystem::path file);

    /// Keeps the write, then POSTs it to `path` with `headers` (the session's) and a new key.
    /// The callbacks are the client's: they run on the main thread between frames.
    void Send(HttpClient& client, std::string path, std::string body, const Headers& headers,
              HttpClient::Success onSuccess, HttpClient::Failure onFailure);
    /// Keeps the write for the next Resend without sending it (no session yet).
    void Keep(std::string path, std::string body);
    /// Sends every kept write that is not already under way again, oldest first, with its own
    /// key and the given headers (after a login: the new session's); `accepted` hears each one
    /// the server takes.
    void Resend(HttpClient& client, const Headers& headers, Accepted accepted = nullptr);

    const std::vector<PendingWrite>& Pending() const { return writes_; }
    /// Writes sent whose answer has not arrived yet.
    std::size_t InFlight() const { return inFlight_.size(); }

  private:
    void Transmit(HttpClient& client, const PendingWrite& write, const Headers& headers,
                  HttpClient::Success onSuccess, HttpClient::Failure onFailure);
    void Remove(const std::string& key);
    /// After a 5xx: counts it, and drops the write once it had kMaxServerErrors.
    void CountServerError(const std::string& key);
    void Save();

    std::filesystem::path file_;
    std::vector<PendingWrite> writes_;
    std::set<std::string> inFlight_;
};

}  // namespace aero::net
