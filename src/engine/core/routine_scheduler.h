#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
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

  private:
    friend class Engine;

    /// Resumes every routine whose wait has ended by `clock` in frame `frame`.
    void Tick(double clock, std::uint64_t frame);

    struct Entry {
        Routine::Handle handle;
        ObjectId owner = 0;
        std::uint64_t id = 0;
        bool running = false;
        bool finished = false;
    };

    /// A routine in start order, with a copy of what it waits for: a tick reads the copies one
    /// after another and goes to a routine only once it is due.
    struct Scheduled {
        RoutineWait wait;
        std::unique_ptr<Entry> entry;
    };

    /// Resumes the routine at `index` and copies its next wait.
    void ResumeAt(std::size_t index);
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    // In start order, which is the order a tick resumes them in; finished ones are swept out at
    // the end of a tick, and never while a routine runs, so an index holds across a resume.
    std::vector<Scheduled> entries_;
    // Unfinished routines by id and by owner, so stopping costs what it stops.
    std::unordered_map<std::uint64_t, Entry*> byId_;
    std::unordered_map<ObjectId, std::vector<Entry*>> byOwner_;
    std::uint64_t nextId_ = 1;
    bool ticking_ = false;
    int resuming_ = 0;  // routines on the stack
};

}  // namespace aero
