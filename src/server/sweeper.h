#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "server/sql.h"
#include "server/worker_pool.h"

namespace aero::server {

/// How much one sweep may delete: batches of `batch` rows, each in a transaction of its own so
/// no writer waits long behind it, and at most `batches` of them per kind; what is left waits
/// for the next sweep.
struct SweepLimits {
    std::int64_t batch = 500;
    int batches = 20;
};

struct SweepCounts {
    std::int64_t sessions = 0;
    std::int64_t idempotencyKeys = 0;
};

/// Deletes sessions expired at `now` and request keys first used `keySeconds` or more before it.
SweepCounts SweepExpired(Connection& db, std::int64_t now, std::int64_t keySeconds,
                         SweepLimits limits = {});

/// Runs SweepExpired every `intervalSeconds` on a database worker, never on a network thread,
/// and never two at once.
class Sweeper {
  public:
    using Clock = std::function<std::int64_t()>;

    Sweeper(WorkerPool& workers, Clock clock, std::int64_t keySeconds, double intervalSeconds);
    ~Sweeper();
    Sweeper(const Sweeper&) = delete;
    Sweeper& operator=(const Sweeper&) = delete;

    /// Waits for a sweep in progress and stops; safe to call twice.
    void Stop();
    /// Sweeps finished so far.
    std::int64_t Rounds() const;

  private:
    void Run();

    WorkerPool& workers_;
    Clock clock_;
    std::int64_t keySeconds_;
    double intervalSeconds_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool busy_ = false;
    std::int64_t rounds_ = 0;
    std::thread thread_;
};

}  // namespace aero::server
