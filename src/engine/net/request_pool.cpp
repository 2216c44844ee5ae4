/*
 * Runs queued jobs first in, first out on up to threadCount_ threads; mutex_ guards the job list
 * and the stop flag shared by Submit, Work and the destructor.
 */
#include "engine/net/request_pool.h"

#include <algorithm>
#include <utility>

namespace aero::net {

RequestPool::RequestPool(int threads) : threadCount_(std::max(1, threads)) {}

RequestPool::~RequestPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void RequestPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // One thread is added per job until the limit: with two, the first two jobs each start one
        // and the third starts none.
        if (threads_.size() < static_cast<std::size_t>(threadCount_)) {
            threads_.emplace_back([this] { Work(); });
        }
    }
    wake_.notify_one();
}

void RequestPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked so other workers can take jobs meanwhile. A job must not throw, as that
        // would end the program.
        job();
    }
}

}  // namespace aero::net
