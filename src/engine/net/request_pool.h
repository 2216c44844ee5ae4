#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace aero::net {

/// A few threads that run blocking network jobs in the order they were queued. The threads start
/// with the first job, so a program that never sends pays nothing.
class RequestPool {
  public:
    explicit RequestPool(int threads);
    /// Lets the running jobs finish, drops the queued ones, joins the threads.
    ~RequestPool();
    RequestPool(const RequestPool&) = delete;
    RequestPool& operator=(const RequestPool&) = delete;

    void Submit(std::function<void()> job);

  private:
    void Work();

    int threadCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace aero::net
