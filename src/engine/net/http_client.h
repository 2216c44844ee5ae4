#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/net/http_transport.h"
#include "engine/net/http_types.h"
#include "engine/net/main_thread_queue.h"
#include "engine/net/request_pool.h"

namespace aero::net {

/// A replay named an answer this run cannot give at that frame.
struct AnswerMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ClientOptions {
    TransportOptions transport;
    int threads = 2;
};

/// One asynchronous request per operation. The exchange runs on a worker thread; its success or
/// failure callback waits until the owner calls RunCallbacks (the engine does so once a frame,
/// before input), so game code only ever sees answers on the main thread between frames.
class HttpClient {
  public:
    using Success = std::function<void(const HttpResponse&)>;
    using Failure = std::function<void(const NetFailure&)>;
    /// Gives the backend's address on a worker thread; may block (an embedded server starting).
    /// Returns "" and sets the message when there is none.
    using BackendSource = std::function<std::string(std::string& problem)>;

    explicit HttpClient(ClientOptions options = {});
    /// Waits for the exchanges under way; callbacks not yet run are dropped.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Where requests whose url is a path go.
    void SetBackendUrl(std::string url);
    void SetBackendSource(BackendSource source);

    /// Exactly one of the callbacks runs, in a later RunCallbacks: success for a 2xx answer,
    /// failure for any other answer or for no answer. Main thread; exchanges are numbered from 1
    /// in the order they are sent.
    void Send(HttpRequest request, Success onSuccess, Failure onFailure);
    /// Runs the callbacks of the exchanges finished so far; returns how many ran.
    std::size_t RunCallbacks() { return callbacks_.Run(); }
    /// Main thread, for a replay: waits for the answers of the numbered exchanges, then runs
    /// their callbacks in that order and no others. AnswerMissing, before any runs, when one was
    /// never sent or has run already (the replay has left the recorded run), or when one has no
    /// answer after `wait`.
    void RunAnswersOf(const std::vector<std::uint64_t>& exchanges, std::chrono::milliseconds wait);
    /// The numbers of the exchanges whose callbacks the last run ran, in order.
    const std::vector<std::uint64_t>& LastRun() const { return callbacks_.LastRun(); }
    /// Requests sent whose callback has not run yet.
    int Outstanding() const { return outstanding_.load(); }
    /// Main thread: blocks until every request sent so far has its answer (or failure) waiting
    /// for RunCallbacks. Simulated runs call it each frame, so an answer lands in the frame after
    /// its request however long the exchange took, and a run is the same every time.
    void AwaitAnswers();

  private:
    std::string ResolveUrl(const std::string& url, std::string& problem);

    ClientOptions options_;
    std::mutex backendMutex_;
    BackendSource backend_;
    std::atomic<int> outstanding_{0};
    std::uint64_t lastExchange_ = 0;
    /// Sent and not yet run; main thread only.
    std::set<std::uint64_t> unanswered_;
    MainThreadQueue callbacks_;
    std::mutex answeredMutex_;
    std::condition_variable answered_;
    // Last, so its threads are joined before the rest goes.
    std::unique_ptr<RequestPool> pool_;
};

/// The failure a non-2xx answer gives: the message of a {"error":{"message":...}} body when it has
/// one, else a sentence naming the status.
NetFailure StatusFailure(const HttpResponse& response);

}  // namespace aero::net
