#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace aero::net {

/// Calls handed over from worker threads, run later on the main thread in the order they came.
/// Each call may carry a tag (the exchange it answers), so a replay can run exactly the calls a
/// recorded frame ran.
class MainThreadQueue {
  public:
    /// Any thread.
    void Post(std::function<void()> call, std::uint64_t tag = 0);
    /// Main thread: runs what was posted before this call began; calls posted while it runs
    /// (by a worker, or by a callback) wait for the next Run. Returns how many ran.
    std::size_t Run();
    /// Main thread: runs, in the order given, the posted calls with these tags; tags not posted
    /// are passed over. Returns how many ran.
    std::size_t RunTagged(const std::vector<std::uint64_t>& tags);
    std::size_t Pending() const;
    /// Any thread: whether a call with `tag` waits to run.
    bool Holds(std::uint64_t tag) const;
    /// The tags of the calls the last Run or RunTagged ran, in the order they ran.
    const std::vector<std::uint64_t>& LastRun() const { return lastRun_; }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> calls_;
    std::vector<std::uint64_t> lastRun_;
};

}  // namespace aero::net
