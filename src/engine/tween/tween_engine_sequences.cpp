// The tween engine's sequences: building them and moving their playhead through their items.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/tween/tween_engine.h"
#include "engine/tween/tween_timing.h"

namespace aero {

using detail::CallStored;
using detail::IsOdd;
using detail::kForever;
using detail::kNoSlot;
using detail::kTolerance;
using detail::PlayMode;
using detail::SequenceItem;
using detail::TweenKind;
using detail::TweenRecord;

Sequence TweenEngine::CreateSequence(ObjectId target) {
    // A sequence drives no transform, so its subject is 0, and its duration starts at 0 and grows
    // as items are added. Linear replaces the default ease, so the playhead follows time evenly
    // unless another ease is set.
    const Tween tween = Create(TweenKind::Sequence, 0, target, 0.0f);
    Rec(tween.index_).ease = Ease::Linear;
    return Sequence(tween.index_, tween.serial_);
}

void TweenEngine::SequenceAdd(std::uint32_t sequence, Tween tween, double at) {
    if (!Live(tween.index_, tween.serial_) || tween.index_ == sequence) {
        return;
    }
    TweenRecord& s = Rec(sequence);
    TweenRecord& c = Rec(tween.index_);
    if (c.owner != kNoSlot) {
        return;
    }
    // A sequence cannot hold one of the sequences that hold it.
    for (std::uint32_t up = s.owner; up != kNoSlot; up = Rec(up).owner) {
        if (up == tween.index_) {
            return;
        }
    }
    c.owner = sequence;
    // An endless child would give the timeline an infinite length, so it plays a single cycle
    // here. This must come before TotalLength reads the loops.
    c.loops = c.loops < 0 ? 1 : c.loops;
    c.mode = PlayMode::Forward;
    // The child drops whatever it had played on its own and starts afresh when the playhead first
    // reaches it.
    c.started = false;
    c.position = -1.0;
    c.sequenceLocal = -1.0;
    at = std::max(0.0, at);
    SequenceItem item;
    // The child's delay becomes part of the item's start, and its length is fixed as it is now.
    // Added at 1 with delay 0.5 and length 4, it runs from 1.5 to 5.5, so the sequence lasts at
    // least 5.5; lastItemStart is 1, without the delay.
    item.start = at + c.delay;
    item.length = TotalLength(c);
    item.child = tween.index_;
    item.childSerial = tween.serial_;
    s.items.push_back(std::move(item));
    s.lastItemStart = at;
    s.duration = std::max(s.duration, s.items.back().start + s.items.back().length);
}

void TweenEngine::SequenceAddCallback(std::uint32_t sequence, double at,
                                      std::function<void()> callback) {
    TweenRecord& s = Rec(sequence);
    at = std::max(0.0, at);
    SequenceItem item;
    item.start = at;
    item.callback = std::move(callback);
    s.items.push_back(std::move(item));
    s.lastItemStart = at;
    // Stretches the timeline to the callback, so that one placed after the last tween is still
    // reached.
    s.duration = std::max(s.duration, at);
}

// Plays through the cycles between the old and the new position one by one, then places the
// playhead inside the target cycle. If a callback kills or moves the sequence on the way, the walk
// stops without writing its own position, and the result says whether the record still lives.
bool TweenEngine::GotoSequence(std::uint32_t index, double position) {
    TweenRecord& r = Rec(index);
    const std::uint32_t serial = r.serial;
    const std::uint32_t version = r.version;
    if (!TargetsAlive(r)) {
        KillQuietly(index);
        return false;
    }
    auto undisturbed = [&] { return Live(index, serial) && r.version == version; };
    r.started = true;
    const double length = r.duration;
    const bool finite = r.loops >= 0;
    const bool yoyo = r.loopType == LoopType::Yoyo;
    if (length <= kTolerance) {
        // Nothing to spread over time: every item happens at once, whatever the loops.
        if (!SequenceLocal(index, length, false)) {
            return Live(index, serial);
        }
    } else {
        const double total = finite ? length * r.loops : kForever;
        // With length 2 and 3 loops, position 2 belongs to cycle 1, while position 6 stays in
        // cycle 2, the last one, instead of opening a cycle 3.
        auto cycleOf = [&](double p) {
            if (finite && p + kTolerance >= total) {
                return static_cast<double>(r.loops - 1);
            }
            return std::max(0.0, std::floor((p + kTolerance) / length));
        };
        auto reversed = [&](double cycle) { return yoyo && IsOdd(cycle); };
        const double targetCycle = cycleOf(position);
        const double current = r.position < 0.0 ? 0.0 : cycleOf(r.position);
        if (targetCycle > current) {
            // Each cycle left behind is played to its end, so a long frame does not skip its
            // callbacks. Linear Yoyo with length 2, going from 1 to 5: cycle 0 runs to 2, cycle 1
            // back to 0, and the last step below lands on 1.
            for (double cycle = current; cycle < targetCycle; ++cycle) {
                if (!SequenceLocal(index, reversed(cycle) ? 0.0 : length, false)) {
                    return Live(index, serial);
                }
                const bool forwardNext = !reversed(cycle + 1.0);
                if (!yoyo && !SequenceLocal(index, 0.0, true)) {
                    return Live(index, serial);
                }
                if (forwardNext) {
                    // The marks are cleared ahead of a forward cycle only, because walking
                    // backwards fires nothing. Under Yoyo a callback therefore fires on the way
                    // out and not on the way back.
                    for (SequenceItem& item : r.items) {
                        item.done = false;
                    }
                }
            }
        } else if (targetCycle < current) {
            for (double cycle = current; cycle > targetCycle; --cycle) {
                if (!SequenceLocal(index, reversed(cycle) ? length : 0.0, false)) {
                    return Live(index, serial);
                }
                // Backwards into a Restart cycle means arriving at its end.
                if (!yoyo && !SequenceLocal(index, length, true)) {
                    return Live(index, serial);
                }
            }
        }
        double fraction = 1.0;
        if (!(finite && position + kTolerance >= total)) {
            fraction = std::clamp((position - targetCycle * length) / length, 0.0, 1.0);
        }
        // Reversing before easing makes the way back retrace the eased way out.
        if (reversed(targetCycle)) {
            fraction = 1.0 - fraction;
        }
        const double eased = r.ease == Ease::Linear
                                 ? fraction
                                 : Easing::Evaluate(r.ease, static_cast<float>(fraction));
        // The clamp keeps an overshooting ease from pushing the playhead off the timeline.
        if (!SequenceLocal(index, std::clamp(eased, 0.0, 1.0) * length, false)) {
            return Live(index, serial);
        }
    }
    if (!undisturbed()) {
        return Live(index, serial);
    }
    // Stored before onUpdate runs, so that callback already finds the new position in the record.
    r.position = position;
    if (r.onUpdate) {
        CallStored(r, &TweenRecord::onUpdate);
    }
    return Live(index, serial);
}

bool TweenEngine::SequenceLocal(std::uint32_t index, double local, bool silent) {
    TweenRecord& r = Rec(index);
    const std::uint32_t serial = r.serial;
    const std::uint32_t version = r.version;
    auto undisturbed = [&] { return Live(index, serial) && r.version == version; };
    // Equal counts as forward: the first step to 0 comes from -1 and must reach the items that
    // start at 0.
    const bool forward = local >= r.sequenceLocal;
    r.sequenceLocal = local;
    if (forward) {
        // Items are re-read by index after every call: callbacks may append to this sequence.
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            // Items stand in the order they were added, not sorted by start, so the walk cannot
            // stop at the first one that is not yet due.
            if (local + kTolerance < r.items[i].start) {
                continue;
            }
            if (r.items[i].child == kNoSlot) {
                if (!r.items[i].done) {
                    r.items[i].done = true;
                    if (!silent && r.items[i].callback) {
                        // The callback is moved out because appending to the sequence may
                        // reallocate the items and destroy a function that is still running.
                        std::function<void()> callback = std::move(r.items[i].callback);
                        r.items[i].callback = nullptr;
                        callback();
                        if (!undisturbed()) {
                            return false;
                        }
                        if (!r.items[i].callback) {
                            r.items[i].callback = std::move(callback);
                        }
                    }
                }
                continue;
            }
            const std::uint32_t child = r.items[i].child;
            if (!Live(child, r.items[i].childSerial)) {
                continue;
            }
            const double length = r.items[i].length;
            double at = std::clamp(local - r.items[i].start, 0.0, length);
            // Snapping to the exact length lets the completion test below compare with ==.
            if (at + kTolerance >= length) {
                at = length;
            }
            // lastLocal starts at -1, so a child is applied at least once when reached, even at
            // time 0 or with length 0.
            if (at != r.items[i].lastLocal) {
                r.items[i].lastLocal = at;
                const bool alive = Goto(child, at);
                if (!undisturbed()) {
                    return false;
                }
                if (!alive) {
                    continue;
                }
            }
            if (at == length && !r.items[i].done) {
                r.items[i].done = true;
                if (!silent && Rec(child).onComplete) {
                    CallStored(Rec(child), &TweenRecord::onComplete);
                    if (!undisturbed()) {
                        return false;
                    }
                }
            }
        }
    } else {
        // Going backwards runs in reverse order, so where two children drive the same value, the
        // one added first has the last word. Children not yet reached are left alone, which keeps
        // them from reading a start value too early.
        for (std::size_t i = r.items.size(); i-- > 0;) {
            const SequenceItem& item = r.items[i];
            if (item.child == kNoSlot || item.lastLocal < 0.0 ||
                !Live(item.child, item.childSerial)) {
                continue;
            }
            const double at = std::clamp(local - item.start, 0.0, item.length);
            if (at != item.lastLocal) {
                r.items[i].lastLocal = at;
                Goto(r.items[i].child, at);
                if (!undisturbed()) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace aero
