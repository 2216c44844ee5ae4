#include "engine/net/main_thread_queue.h"

#include <utility>

namespace aero::net {

void MainThreadQueue::Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::size_t MainThreadQueue::Run() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(calls_);
    }
    for (auto& call : batch) {
        call();
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

}  // namespace aero::net
