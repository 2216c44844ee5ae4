#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace aero::net {

/// Calls handed over from worker threads, run later on the main thread in the order they came.
class MainThreadQueue {
  public:
    /// Any thread.
    void Post(std::function<void()> call);
    /// Main thread: runs what was posted before this call began; calls posted while it runs
    /// (by a worker, or by a callback) wait for the next Run. Returns how many ran.
    std::size_t Run();
    std::size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
};

}  // namespace aero::net
