#pragma once

#include <functional>

namespace aero::PlanetGeneration {

/// Runs work(task, worker) for every task in [0, taskCount) on up to `threads` threads (0: one per
/// core) of a pool kept for the program's life, the calling thread among them, and returns when
/// all are done. worker (0 to threads − 1) names the thread, for per-thread buffers. An exception
/// from a task is rethrown here once every thread has stopped. While another ParallelFor holds the
/// pool (from another thread, or from inside a task) the tasks run on the calling thread.
void ParallelFor(int taskCount, int threads, const std::function<void(int task, int worker)>& work);

/// What ParallelFor will use for `threads` (0: the cores of this machine), at least 1.
int WorkerCount(int threads);

}  // namespace aero::PlanetGeneration
