/*
 * Keeps pending named calls in a flat list and runs the due ones once per Tick. Schedule stamps
 * each call with its owner's id, the object's current pooled life, the frame and a rising sequence
 * number; Tick uses these to order calls and to discard stale ones. Cancelling erases entries
 * outright, even from inside a running call.
 */
#include "engine/core/delayed_calls.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace aero {

void DelayedCalls::Schedule(Behaviour& owner, std::string name, double dueClock,
                            std::uint64_t frame, std::function<void()> call) {
    calls_.push_back({owner.Id(), owner.gameObject().Life(), std::move(name), dueClock, frame,
                      nextSequence_++, std::move(call)});
}

void DelayedCalls::Cancel(ObjectId owner, std::string_view name) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void DelayedCalls::CancelAll(ObjectId owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
}

namespace {

/// A call made in an earlier pooled life of its object will never run, so it is not pending.
bool OfCurrentLife(ObjectId owner, std::uint32_t life) {
    auto* behaviour = static_cast<Behaviour*>(ObjectRegistry::Find(owner));
    return behaviour && behaviour->gameObject().Life() == life;
}

}  // namespace

bool DelayedCalls::IsPending(ObjectId owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == owner && c.name == name && OfCurrentLife(owner, c.life);
    });
}

bool DelayedCalls::IsPending(ObjectId owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == owner && OfCurrentLife(owner, c.life);
    });
}

void DelayedCalls::Tick(double clock, std::uint64_t frame) {
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const Call& c : calls_) {
        // The frame test makes a call wait for a later frame even with no delay: one scheduled in
        // frame 7 runs in frame 8 at the earliest.
        if (c.due <= clock + kClockTolerance && c.scheduledFrame < frame) {
            due.emplace_back(c.due, c.sequence);
        }
    }
    // Pairs compare by due time, then by sequence, so calls due together run in the order they
    // were scheduled.
    std::sort(due.begin(), due.end());
    for (const auto& [time, sequence] : due) {
        // Looked up again: an earlier call of this pass may have cancelled it.
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [&](const Call& c) { return c.sequence == sequence; });
        if (it == calls_.end()) {
            continue;
        }
        // Taken out of the list before it runs, because the call may schedule or cancel others and
        // so move or erase the entries of calls_.
        Call call = std::move(*it);
        calls_.erase(it);
        auto* owner = static_cast<Behaviour*>(ObjectRegistry::Find(call.owner));
        if (owner && !owner->IsDestroyed() && owner->gameObject().Life() == call.life &&
            call.call) {
            call.call();
        }
    }
}

}  // namespace aero
