/*
 * Hands numbered tasks to a shared pool of threads through one atomic counter. ParallelFor offers
 * the job to WorkerPool::Run, which publishes it under mutex_, raises generation_ to wake the
 * helpers, works alongside them as worker 0 and waits until they are done. When the pool is not
 * used, the caller runs the tasks itself in order.
 */
#include "game/planet/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace aero::PlanetGeneration {
namespace {

/// Threads kept for the life of the program, so a build does not pay for starting them. One job
/// runs at a time; a ParallelFor that finds the pool busy (another thread's, or its own from
/// inside a task) runs on its calling thread alone.
class WorkerPool {
  public:
    static WorkerPool& Instance() {
        static WorkerPool pool;
        return pool;
    }

    ~WorkerPool() {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex so that a worker about to sleep cannot miss it.
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    /// False when the pool is busy; the caller then runs the job itself.
    bool Run(int taskCount, int workers, const std::function<void(int, int)>& work) {
        std::unique_lock busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) {
            return false;
        }
        // With workers = 4 and 7 pool threads this is 3: threads 1 to 3 join in, and 4 to 7 go
        // back to waiting.
        const int helpers = std::min(workers - 1, static_cast<int>(threads_.size()));
        {
            const std::lock_guard lock(mutex_);
            work_ = &work;
            taskCount_ = taskCount;
            next_ = 0;
            helpers_ = helpers;
            running_ = helpers;
            failure_ = nullptr;
            ++generation_;
        }
        wake_.notify_all();
        Work(0);
        std::unique_lock lock(mutex_);
        // Helpers call the caller's function through work_, so Run has to stay here until the last
        // one has finished, even after a failure.
        done_.wait(lock, [this] { return running_ == 0; });
        work_ = nullptr;
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return true;
    }

  private:
    WorkerPool() {
        const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        for (int i = 1; i < cores; ++i) {
            threads_.emplace_back([this, i] { Loop(i); });
        }
    }

    void Loop(int worker) {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                // Comparing generations keeps a spurious wake-up from starting a job and a helper
                // from joining the same job twice.
                wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
                if (stopping_) {
                    return;
                }
                seen = generation_;
                if (worker > helpers_) {
                    continue;
                }
            }
            Work(worker);
            {
                const std::lock_guard lock(mutex_);
                --running_;
            }
            done_.notify_one();
        }
    }

    void Work(int worker) {
        try {
            // Each next_++ yields a different task, so the threads share the work without a lock;
            // a thread stops once its number reaches taskCount_.
            for (int task = next_++; task < taskCount_; task = next_++) {
                (*work_)(task, worker);
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            // The first exception is kept. Moving next_ to the end stops further tasks from being
            // handed out, while tasks already begun run on.
            failure_ = failure_ ? failure_ : std::current_exception();
            next_ = taskCount_;
        }
    }

    std::mutex busy_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(int, int)>* work_ = nullptr;
    int taskCount_ = 0;
    std::atomic<int> next_{0};
    int helpers_ = 0;
    int running_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

}  // namespace

int WorkerCount(int threads) {
    if (threads > 0) {
        return threads;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void ParallelFor(int taskCount, int threads,
                 const std::function<void(int task, int worker)>& work) {
    // No more workers than tasks: 8 threads for 3 tasks give 3. With one worker or none the pool
    // is not touched.
    const int workers = std::min(WorkerCount(threads), taskCount);
    if (workers > 1 && WorkerPool::Instance().Run(taskCount, workers, work)) {
        return;
    }
    for (int task = 0; task < taskCount; ++task) {
        work(task, 0);
    }
}

}  // namespace aero::PlanetGeneration
