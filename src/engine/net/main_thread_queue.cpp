/*
 * Holds calls posted by workers until the main thread runs them, either all at once or picked by
 * tag. Both ways take the calls out under mutex_ and invoke them after releasing it, so a callback
 * may post to or query the queue without deadlock. lastRun_ is touched without the lock and
 * belongs to the main thread.
 */
#include "engine/net/main_thread_queue.h"

#include <algorithm>

namespace aero::net {

void MainThreadQueue::Post(std::function<void()> call, std::uint64_t tag) {
    std::lock_guard lock(mutex_);
    calls_.emplace_back(tag, std::move(call));
}

std::size_t MainThreadQueue::Run() {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(calls_);
    }
    lastRun_.clear();
    for (auto& [tag, call] : batch) {
        lastRun_.push_back(tag);
        call();
    }
    return batch.size();
}

std::size_t MainThreadQueue::RunTagged(const std::vector<std::uint64_t>& tags) {
    std::vector<std::function<void()>> batch;
    std::vector<std::uint64_t> ran;
    {
        std::lock_guard lock(mutex_);
        for (const std::uint64_t tag : tags) {
            // Each match is erased, so a tag given twice runs once unless it was posted twice.
            // With tags 1, 2 and 3 queued, {3, 1} runs 3, then 1, and leaves 2.
            const auto found = std::find_if(calls_.begin(), calls_.end(), [tag](const auto& entry) {
                return entry.first == tag;
            });
            if (found != calls_.end()) {
                ran.push_back(tag);
                batch.push_back(std::move(found->second));
                calls_.erase(found);
            }
        }
    }
    lastRun_ = std::move(ran);
    for (auto& call : batch) {
        call();
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

bool MainThreadQueue::Holds(std::uint64_t tag) const {
    std::lock_guard lock(mutex_);
    return std::any_of(calls_.begin(), calls_.end(),
                       [tag](const auto& entry) { return entry.first == tag; });
}

}  // namespace aero::net
