#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/sql.h"

namespace aero::server {

/// The database workers: each thread holds one connection of the store (together they are the
/// connection pool) and runs jobs from one queue, so the network threads never wait on a
/// database. A worker whose connection cannot be opened hands its jobs a null connection and
/// tries again with the next job.
class WorkerPool {
  public:
    using Job = std::function<void(Connection*)>;

    WorkerPool(Store& store, int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(Job job);
    /// Runs the jobs already queued, then joins the threads.
    void Stop();

  private:
    void Run();

    Store& store_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace aero::server
