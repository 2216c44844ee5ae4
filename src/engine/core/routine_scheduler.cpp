#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"

namespace aero {

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) {
        if (entry->handle) {
            entry->handle.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->handle = routine.Release();
    entry->owner = owner.Id();
    entry->id = nextId_++;
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    const RoutineHandle handle{ref.id};
    Resume(ref);
    return handle;
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    auto error = entry.handle.promise().error;
    if (entry.finished || entry.handle.done() || error) {
        Finish(entry);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void RoutineScheduler::Finish(Entry& entry) {
    entry.finished = true;
    // A routine that stops itself is still on the stack; it is freed once it has suspended.
    if (!entry.running && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
    if (tickDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& entry : entries_) {
        if (entry->id == handle.id && !entry->finished) {
            Finish(*entry);
            return;
        }
    }
}

void RoutineScheduler::StopAll(ObjectId owner) {
    ++tickDepth_;
    for (auto& entry : entries_) {
        if (entry->owner == owner && !entry->finished) {
            Finish(*entry);
        }
    }
    --tickDepth_;
    if (tickDepth_ == 0) {
        Compact();
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->finished; });
}

std::size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return !e->finished; });
}

void RoutineScheduler::Tick(double clock, std::uint64_t frame) {
    ++tickDepth_;
    // Routines started during this pass were just run up to their first wait; they are not due.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.finished) {
            continue;
        }
        const RoutineWait& wait = entry.handle.promise().wait;
        if (frame > wait.afterFrame && clock + kClockTolerance >= wait.untilClock) {
            try {
                Resume(entry);
            } catch (...) {
                --tickDepth_;
                Compact();
                throw;
            }
        }
    }
    --tickDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    for (auto& entry : entries_) {
        if (entry->finished && entry->handle && !entry->running) {
            entry->handle.destroy();
            entry->handle = {};
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return e->finished && !e->running; }),
                   entries_.end());
}

}  // namespace aero
