#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"

namespace aero {

RoutineScheduler::~RoutineScheduler() {
    for (auto& scheduled : entries_) {
        if (scheduled.entry->handle) {
            scheduled.entry->handle.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    if (!ticking_ && resuming_ == 0 && entries_.size() > 2 * byId_.size() + 64) {
        Compact();  // with no frames running, nothing else would sweep
    }
    auto entry = std::make_unique<Entry>();
    entry->handle = routine.Release();
    entry->owner = owner.Id();
    entry->id = nextId_++;
    Entry& ref = *entry;
    const std::size_t index = entries_.size();
    entries_.push_back({RoutineWait{}, std::move(entry)});
    byId_.emplace(ref.id, &ref);
    byOwner_[ref.owner].push_back(&ref);
    const RoutineHandle handle{ref.id};
    ResumeAt(index);
    return handle;
}

void RoutineScheduler::ResumeAt(std::size_t index) {
    Entry& entry = *entries_[index].entry;
    Resume(entry);
    // Routines started from inside may have grown the list, but none was swept out of it.
    if (entry.handle && !entry.finished) {
        entries_[index].wait = entry.handle.promise().wait;
    }
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    ++resuming_;
    entry.handle.resume();  // a routine's exception is kept in its promise, never thrown here
    --resuming_;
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
    if (!entry.finished) {
        entry.finished = true;
        byId_.erase(entry.id);
        auto owned = byOwner_.find(entry.owner);
        if (owned != byOwner_.end()) {
            std::erase(owned->second, &entry);
            if (owned->second.empty()) {
                byOwner_.erase(owned);
            }
        }
    }
    // A routine that stops itself is still on the stack; it is freed once it has suspended.
    if (!entry.running && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id);
    if (it != byId_.end()) {
        Finish(*it->second);
    }
}

void RoutineScheduler::StopAll(ObjectId owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) {
        return;
    }
    const std::vector<Entry*> owned = std::move(it->second);
    byOwner_.erase(it);
    for (Entry* entry : owned) {
        Finish(*entry);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return byId_.contains(handle.id);
}

std::size_t RoutineScheduler::Count() const {
    return byId_.size();
}

void RoutineScheduler::Tick(double clock, std::uint64_t frame) {
    ticking_ = true;
    struct TickEnd {
        RoutineScheduler& scheduler;
        ~TickEnd() {
            scheduler.ticking_ = false;
            scheduler.Compact();
        }
    } tickEnd{*this};
    // Routines started during this pass were just run up to their first wait; they are not due.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineWait& wait = entries_[i].wait;
        if (frame > wait.afterFrame && clock + kClockTolerance >= wait.untilClock &&
            !entries_[i].entry->finished) {
            ResumeAt(i);
        }
    }
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_,
                  [](const Scheduled& s) { return s.entry->finished && !s.entry->running; });
}

}  // namespace aero
