#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace aero {

class Behaviour;

/// Identifies one started routine; stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Runs the timed routines of all behaviours. Main thread only.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Registers the routine and runs it at once up to its first wait.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    /// Resumes every routine whose wait has ended by `clock` in frame `frame`.
    void Tick(double clock, std::uint64_t frame);

  private:
    struct Entry {
        Routine::Handle handle;
        ObjectId owner = 0;
        std::uint64_t id = 0;
        bool running = false;
        bool finished = false;
    };

    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int tickDepth_ = 0;
};

}  // namespace aero
