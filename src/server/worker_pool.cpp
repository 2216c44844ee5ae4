/*
 * Runs queued jobs on a fixed set of threads, in the order they were taken from the queue. Submit
 * everything before Stop: a worker leaves once stopping_ is set and the queue is empty.
 */
#include "server/worker_pool.h"

namespace aero::server {

WorkerPool::WorkerPool(Store& store, int threads) : store_(store) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

WorkerPool::~WorkerPool() {
    Stop();
}

void WorkerPool::Submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void WorkerPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) {
        if (t.joinable()) {
            t.join();
        }
    }
}

void WorkerPool::Run() {
    std::unique_ptr<Connection> connection;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Waking to an empty queue can only mean stopping, so queued jobs are finished first.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (!connection) {
            try {
                connection = store_.Open();
            } catch (const StoreError&) {
                connection.reset();
            }
        }
        // Runs outside the lock so other workers can take jobs meanwhile. An exception escaping a
        // job would end the process.
        job(connection.get());
    }
}

}  // namespace aero::server
