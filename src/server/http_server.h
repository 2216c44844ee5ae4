#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/service.h"
#include "server/worker_pool.h"

namespace aero::server {

/// What the HTTP layer has done since it started.
struct HttpStats {
    std::uint64_t connectionsAccepted = 0;
    /// Connections that received at least one answer.
    std::uint64_t connectionsServed = 0;
    std::uint64_t requests = 0;
};

/// HTTP/1.1 on Boost.Beast: the acceptor runs on a thread of its own, so a flood of connections
/// never queues behind requests; connections are served asynchronously by a few I/O threads, so
/// an idle keep-alive connection costs no thread; each request's database work goes to the
/// worker pool and its answer comes back to the connection's own loop.
class HttpServer {
  public:
    using LogSink = std::function<void(std::string_view line)>;

    struct Options {
        std::string host = "127.0.0.1";
        std::uint16_t port = 0;  // 0: any free port
        int ioThreads = 2;
        LogSink log;  // one line per request; empty: standard error, gathered per thread
    };

    HttpServer(Service& service, WorkerPool& workers, Options options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds and starts serving; throws std::runtime_error when the address cannot be bound.
    void Start();
    /// Stops accepting, lets the requests in flight finish (up to `drainSeconds`), then closes
    /// every connection.
    void Stop(double drainSeconds = 15);
    std::uint16_t Port() const;
    HttpStats Stats() const;

    /// The server's state, shared with its connections; opaque outside its source file.
    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace aero::server
