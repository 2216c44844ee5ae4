#include "game/planet/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace aero::PlanetGeneration {

int WorkerCount(int threads) {
    if (threads > 0) {
        return threads;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void ParallelFor(int taskCount, int threads,
                 const std::function<void(int task, int worker)>& work) {
    const int workers = std::min(WorkerCount(threads), taskCount);
    if (workers <= 1) {
        for (int task = 0; task < taskCount; ++task) {
            work(task, 0);
        }
        return;
    }
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto run = [&](int worker) {
        try {
            for (int task = next++; task < taskCount; task = next++) {
                work(task, worker);
            }
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            failure = failure ? failure : std::current_exception();
            next = taskCount;
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(workers - 1));
    for (int worker = 1; worker < workers; ++worker) {
        helpers.emplace_back(run, worker);
    }
    run(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace aero::PlanetGeneration
