/*
 * Stores all tween records in reusable slots and moves the running ones once per frame.
 * OnAfterUpdate walks the active list, Advance turns the engine clock into a position, and Goto
 * applies it, through ApplyTween for plain tweens; Finish applies the end and fires OnComplete.
 * User callbacks can run in the middle of this and kill, restart or create tweens, so code checks
 * the serial (is it the same live tween?) and sometimes the version (has its play state changed?)
 * after calling out. Killing only zeroes the serial; the slot is released later by the walk.
 */
#include "engine/tween/tween_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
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

namespace {

// Serials are unique across engines, so a handle from an engine that is gone never matches.
std::uint32_t g_lastSerial = 0;

std::uint32_t NextSerial() {
    // Skips 0 when the counter wraps, because a serial of 0 marks a dead record and a default
    // handle.
    if (++g_lastSerial == 0) {
        ++g_lastSerial;
    }
    return g_lastSerial;
}

bool ObjectAlive(ObjectId id) {
    // Id 0 means no object is tied to the tween, so there is nothing whose death could end it.
    if (id == 0) {
        return true;
    }
    const Object* object = ObjectRegistry::Find(id);
    return object && !object->IsDestroyed();
}

// Exact at both ends, so a finished tween lands on its end value bit for bit.
float Mix(float a, float b, float e) {
    if (e == 1.0f) {
        return b;
    }
    return e == 0.0f ? a : a + (b - a) * e;
}

Vector3 Mix(Vector3 a, Vector3 b, float e) {
    if (e == 1.0f) {
        return b;
    }
    return e == 0.0f ? a : Vector3::LerpUnclamped(a, b, e);
}

// A decaying oscillation over progress e: zero at both ends, first swing towards +1, `vibrato`
// full swings; the swings to the other side are scaled by elasticity.
float PunchShape(float e, int vibrato, float elasticity) {
    if (e <= 0.0f || e >= 1.0f) {
        return 0.0f;
    }
    // With vibrato 2 and elasticity 0.5, e = 0.125 gives sin(pi / 2) = 1, scaled by 0.875 to
    // 0.875; e = 0.375 gives -1, halved to -0.5 and scaled by 0.625 to about -0.31.
    float wave = std::sin(2.0f * Mathf::PI * static_cast<float>(vibrato) * e);
    if (wave < 0.0f) {
        wave *= elasticity;
    }
    return wave * (1.0f - e);
}

float Axis(Vector3 v, std::uint8_t axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

Vector3 WithAxis(Vector3 v, std::uint8_t axis, float value) {
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
    return v;
}

// Eased progress of a plain tween at `position`, loops included.
float Progress(const TweenRecord& r, double position) {
    const double d = r.duration;
    const bool finite = r.loops >= 0;
    double cycle = 0.0;
    double fraction = 1.0;
    // The end is handled apart because the floor below would step into a cycle that does not
    // exist: 3 loops of 2 s at position 6 would give cycle 3, fraction 0. Here it gives cycle 2,
    // fraction 1. A zero duration also lands here, which avoids the division.
    if (d <= 0.0 || (finite && position + kTolerance >= d * r.loops)) {
        cycle = finite ? r.loops - 1 : 0;
    } else {
        // The tolerance can round a position just short of a boundary up into the next cycle,
        // making the fraction slightly negative; the clamp takes it back to 0.
        cycle = std::max(0.0, std::floor((position + kTolerance) / d));
        fraction = std::clamp((position - cycle * d) / d, 0.0, 1.0);
    }
    // Odd cycles run backwards: at position 2.5 with duration 2, cycle 1 has fraction 0.25, which
    // becomes 0.75. A Yoyo with an even number of loops therefore finishes on its start value.
    if (r.loopType == LoopType::Yoyo && IsOdd(cycle)) {
        fraction = 1.0 - fraction;
    }
    return Easing::Evaluate(r.ease, static_cast<float>(fraction));
}

}  // namespace

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {}

TweenEngine::~TweenEngine() = default;

TweenEngine* TweenEngine::TryCurrent() {
    return Engine::HasCurrent() ? &Engine::Current().Service<TweenEngine>() : nullptr;
}

// Creation ---------------------------------------------------------------------------------------

Tween TweenEngine::Create(TweenKind kind, ObjectId subject, ObjectId target, float duration) {
    std::uint32_t index;
    // Freed slots are used before new ones. Growth adds a whole chunk and moves only the pointers
    // to the chunks, so a TweenRecord reference held across a callback stays valid when that
    // callback creates tweens.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (slotCount_ % kChunkSize == 0) {
            chunks_.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
        }
        index = slotCount_++;
    }
    TweenRecord& r = Rec(index);
    r.inUse = true;
    r.serial = NextSerial();
    r.kind = kind;
    r.subject = subject;
    r.target = target;
    // Negative durations become 0; such a tween completes on its first applied step unless it
    // loops endlessly.
    r.duration = std::max(0.0, static_cast<double>(duration));
    r.ease = Easing::Resolve(Ease::Default);
    // While playing forwards, position is anchorPos plus the clock time since anchorClock. Changes
    // of play state set a new anchor instead of adding up frame times.
    r.anchorClock = engine_.Clock();
    r.anchorPos = 0.0;
    active_.push_back(index);
    return Tween(index, r.serial);
}

// Control ----------------------------------------------------------------------------------------

void TweenEngine::KillTween(std::uint32_t index, bool complete) {
    // An endless tween has no end to jump to, so it is killed without its completion callback.
    if (complete && Rec(index).loops >= 0) {
        Finish(index);
    } else {
        KillQuietly(index);
    }
}

void TweenEngine::CompleteTween(std::uint32_t index) {
    if (Rec(index).loops >= 0) {
        Finish(index);
    }
}

void TweenEngine::Pause(std::uint32_t index) {
    TweenRecord& r = Rec(index);
    if (r.owner != kNoSlot || r.mode == PlayMode::Paused) {
        return;
    }
    // A started tween freezes at its last applied position, not at the clock's. One still waiting
    // stores the rest of its delay as a negative position: with delay 2, pausing after 0.5 s
    // leaves -1.5, and Play then waits another 1.5 s.
    if (r.started) {
        r.anchorPos = std::max(0.0, r.position);
    } else {
        r.anchorPos = std::min(0.0, r.anchorPos + (engine_.Clock() - r.anchorClock));
    }
    r.mode = PlayMode::Paused;
    ++r.version;
}

void TweenEngine::Play(std::uint32_t index) {
    TweenRecord& r = Rec(index);
    if (r.owner != kNoSlot || r.mode == PlayMode::Forward) {
        return;
    }
    // While rewinding, anchorPos is where the rewind began, so the position reached must be taken
    // instead. A paused tween already has the right anchorPos from Pause or from the end of its
    // rewind.
    if (r.mode == PlayMode::Rewinding) {
        r.anchorPos = std::max(0.0, r.position);
    }
    r.anchorClock = engine_.Clock();
    r.mode = PlayMode::Forward;
    ++r.version;
}

void TweenEngine::Restart(std::uint32_t index) {
    TweenRecord& r = Rec(index);
    if (r.owner != kNoSlot) {
        return;
    }
    // Going back to the start can run user callbacks that kill this tween, so its serial is
    // remembered for the check below.
    const std::uint32_t serial = r.serial;
    ++r.version;
    // The started flag stays set, so the start values read the first time are used again and not
    // replaced by the object's current state. A tween that has not started has nothing to undo and
    // only begins its delay again.
    if (r.started) {
        if (r.kind == TweenKind::Sequence) {
            SequenceLocal(index, 0.0, true);
            for (SequenceItem& item : r.items) {
                item.done = false;
            }
        } else {
            ApplyTween(index, 0.0);
        }
        if (!Live(index, serial)) {
            return;
        }
        r.position = 0.0;
    }
    r.anchorClock = engine_.Clock();
    // A negative position stands for the delay still to wait.
    r.anchorPos = -r.delay;
    r.mode = PlayMode::Forward;
}

void TweenEngine::SmoothRewind(std::uint32_t index) {
    TweenRecord& r = Rec(index);
    if (r.owner != kNoSlot) {
        return;
    }
    // Nothing has been applied yet, so there is nothing to play back and the tween is only paused.
    if (!r.started) {
        Pause(index);
        return;
    }
    r.mode = PlayMode::Rewinding;
    r.anchorPos = std::max(0.0, r.position);
    r.anchorClock = engine_.Clock();
    ++r.version;
}

void TweenEngine::SetDelay(std::uint32_t index, float seconds) {
    TweenRecord& r = Rec(index);
    if (r.started || r.owner != kNoSlot) {
        return;
    }
    const double delay = std::max(0.0, static_cast<double>(seconds));
    // Shifts by the difference, so time already waited still counts: a tween paused at -1.5 of a
    // delay of 2 moves to -2.5 when the delay becomes 3.
    r.anchorPos -= delay - r.delay;
    r.delay = delay;
}

int TweenEngine::Kill(ObjectId target, bool complete) {
    // Id 0 is stopped here because it would match every tween that has no target.
    return target == 0 ? 0 : KillMatching(target, complete);
}

int TweenEngine::KillAll(bool complete) {
    return KillMatching(std::nullopt, complete);
}

int TweenEngine::KillMatching(std::optional<ObjectId> target, bool complete) {
    auto matches = [&](const TweenRecord& r) {
        return r.serial != 0 && (!target || r.target == *target);
    };
    // Matches are taken first: completions may start new tweens on the same target, which live.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
    for (std::uint32_t index : active_) {
        const TweenRecord& r = Rec(index);
        if (r.owner == kNoSlot && matches(r)) {
            hits.emplace_back(index, r.serial);
        }
    }
    // Members of sequences go with their sequence when everything goes.
    if (target) {
        // Members drop out of the active list once they have an owner, so finding them takes a
        // scan of all slots. The opposite owner tests in the two loops keep a tween from being
        // listed twice.
        for (std::uint32_t index = 0; index < slotCount_; ++index) {
            const TweenRecord& r = Rec(index);
            if (r.owner != kNoSlot && matches(r)) {
                hits.emplace_back(index, r.serial);
            }
        }
    }
    int killed = 0;
    for (const auto& [index, serial] : hits) {
        // An earlier hit may already have ended this one, for example a sequence taking its
        // members along, or a completion callback. Only hits still alive at their turn are
        // counted.
        if (Live(index, serial)) {
            ++killed;
            KillTween(index, complete);
        }
    }
    return killed;
}

bool TweenEngine::IsTweening(ObjectId target) const {
    if (target == 0) {
        return false;
    }
    // Scans the slots and not the active list, so that members of sequences are found too.
    for (std::uint32_t index = 0; index < slotCount_; ++index) {
        const TweenRecord& r = Rec(index);
        if (r.serial != 0 && r.target == target) {
            return true;
        }
    }
    return false;
}

int TweenEngine::Count() const {
    int count = 0;
    for (std::uint32_t index : active_) {
        const TweenRecord& r = Rec(index);
        // Dead records can remain in the list until the next walk, and each sequence counts as one
        // whatever it contains.
        count += r.serial != 0 && r.owner == kNoSlot ? 1 : 0;
    }
    return count;
}

// Playing ----------------------------------------------------------------------------------------

void TweenEngine::OnAfterUpdate(float deltaTime) {
    (void)deltaTime;  // the clock is the truth; summed frame times would drift
    // A callback that leads back here must not start a second walk, which would compact the list
    // while the first is still using it.
    if (advancing_) {
        return;
    }
    advancing_ = true;
    const double clock = engine_.Clock();
    // Survivors are packed in place: i reads, kept writes and never passes i.
    std::size_t kept = 0;
    std::size_t i = 0;
    // Keeps the list whole even when a callback throws.
    struct Compact {
        TweenEngine& self;
        std::size_t& kept;
        std::size_t& i;
        ~Compact() {
            auto& list = self.active_;
            // True only when the loop was left by an exception. With 6 entries, kept 2 and a throw
            // at i = 3, entries 3 to 5 move to 2 to 4 and the list shrinks to 5, with the tween
            // that threw still in it.
            if (i < list.size()) {
                std::move(list.begin() + static_cast<std::ptrdiff_t>(i), list.end(),
                          list.begin() + static_cast<std::ptrdiff_t>(kept));
                kept += list.size() - i;
            }
            list.resize(kept);
            // Slots released during the walk become available to Create only now, so no index is
            // given to another tween halfway through it.
            self.free_.insert(self.free_.end(), self.pendingFree_.begin(), self.pendingFree_.end());
            self.pendingFree_.clear();
            self.advancing_ = false;
        }
    } compact{*this, kept, i};
    // Tweens created by callbacks join the end of the list and run in this same phase.
    for (; i < active_.size(); ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord& r = Rec(index);
        if (r.serial != 0 && r.owner == kNoSlot) {
            Advance(index, clock);
        }
        // Checked after Advance, because a callback may just have put this tween into a sequence
        // or killed it.
        if (!r.inUse || r.owner != kNoSlot) {
            continue;  // a sequence member: its sequence releases it
        }
        if (r.serial != 0) {
            active_[kept++] = index;
        } else {
            Release(index);
        }
    }
}

void TweenEngine::Advance(std::uint32_t index, double clock) {
    TweenRecord& r = Rec(index);
    if (!TargetsAlive(r)) {
        KillQuietly(index);
        return;
    }
    switch (r.mode) {
        case PlayMode::Paused:
            return;
        case PlayMode::Rewinding: {
            // Runs the clock backwards from the anchor: a rewind begun at position 3 is at 2 one
            // second later.
            const double position = r.anchorPos - (clock - r.anchorClock);
            if (position > kTolerance) {
                Goto(index, position);
                return;
            }
            const std::uint32_t serial = r.serial;
            const std::uint32_t version = r.version;
            // The callbacks run by Goto may have killed the tween or called Play or Restart. Each
            // of those changes the serial or the version, and pausing here regardless would undo
            // the caller's wish.
            if (Goto(index, 0.0) && Live(index, serial) && r.version == version) {
                r.mode = PlayMode::Paused;
                r.anchorPos = 0.0;
            }
            return;
        }
        case PlayMode::Forward:
            break;
    }
    double position = r.anchorPos + (clock - r.anchorClock);
    if (position + kTolerance < 0.0) {
        return;  // still in its delay
    }
    position = std::max(0.0, position);
    // Finish applies the total length instead of this frame's position, so a late frame does not
    // overshoot the end.
    if (r.loops >= 0 && position + kTolerance >= TotalLength(r)) {
        Finish(index);
        return;
    }
    Goto(index, position);
}

bool TweenEngine::Goto(std::uint32_t index, double position) {
    return Rec(index).kind == TweenKind::Sequence ? GotoSequence(index, position)
                                                  : ApplyTween(index, position);
}

bool TweenEngine::ApplyTween(std::uint32_t index, double position) {
    // Returns whether the tween is still alive afterwards, so callers know whether they may go on
    // with the record.
    TweenRecord& r = Rec(index);
    const std::uint32_t serial = r.serial;
    Transform* transform = nullptr;
    if (r.subject != 0) {
        Object* subject = ObjectRegistry::Find(r.subject);
        if (!subject || subject->IsDestroyed()) {
            KillQuietly(index);
            return false;
        }
        // The cast is unchecked: a non-zero subject must be the id of a Transform. Kinds that use
        // the transform in the switches below need such a subject, as the pointer stays null
        // without one.
        transform = static_cast<Transform*>(subject);
    }
    if (r.target != r.subject && !ObjectAlive(r.target)) {
        KillQuietly(index);
        return false;
    }
    if (!r.started) {
        // Set before the start value is read, so the read happens once, even if the getter leads
        // back to this tween.
        r.started = true;
        switch (r.kind) {
            case TweenKind::Scale:
            case TweenKind::PunchScale:
                r.from = transform->LocalScale();
                break;
            case TweenKind::Position:
                r.from = transform->Position();
                break;
            case TweenKind::LocalPosition:
            case TweenKind::PunchPosition:
                r.from = transform->LocalPosition();
                break;
            case TweenKind::PositionAxis:
                r.from.x = Axis(transform->Position(), r.axis);
                break;
            case TweenKind::LocalPositionAxis:
                r.from.x = Axis(transform->LocalPosition(), r.axis);
                break;
            case TweenKind::Rotation:
                r.fromRotation = transform->Rotation();
                // The Euler angles are kept beside the quaternion for the beyond360 path, which
                // interpolates the angles themselves.
                r.from = transform->EulerAngles();
                break;
            case TweenKind::LocalRotation:
            case TweenKind::PunchRotation:
                r.fromRotation = transform->LocalRotation();
                r.from = transform->LocalEulerAngles();
                break;
            case TweenKind::Property:
                r.from.x = r.getFloat ? CallStored(r, &TweenRecord::getFloat) : 0.0f;
                if (!Live(index, serial)) {
                    return false;
                }
                break;
            case TweenKind::Float:
            case TweenKind::Int:
            case TweenKind::Sequence:
                break;
        }
    }
    const float e = Progress(r, position);
    // Stored before the setters and OnUpdate run, so Elapsed called from them already reports this
    // step.
    r.position = position;
    switch (r.kind) {
        case TweenKind::Scale:
            transform->SetLocalScale(Mix(r.from, r.to, e));
            break;
        case TweenKind::Position:
            transform->SetPosition(Mix(r.from, r.to, e));
            break;
        case TweenKind::LocalPosition:
            transform->SetLocalPosition(Mix(r.from, r.to, e));
            break;
        case TweenKind::PositionAxis:
            // The position is read afresh at each step and one axis replaced, so other code or
            // tweens can move the other two axes meanwhile.
            transform->SetPosition(
                WithAxis(transform->Position(), r.axis, Mix(r.from.x, r.to.x, e)));
            break;
        case TweenKind::LocalPositionAxis:
            transform->SetLocalPosition(
                WithAxis(transform->LocalPosition(), r.axis, Mix(r.from.x, r.to.x, e)));
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            Quaternion q;
            if (e == 1.0f) {
                q = r.toRotation;
            } else if (e == 0.0f) {
                q = r.fromRotation;
            } else if (r.beyond360) {
                // A quaternion cannot tell 0 degrees from 360, so a full turn would be no movement
                // in a slerp. Interpolating the angles from 0 to 360 gives 90 at e = 0.25.
                q = Quaternion::Euler(Vector3::LerpUnclamped(r.from, r.to, e));
            } else {
                q = Quaternion::SlerpUnclamped(r.fromRotation, r.toRotation, e);
            }
            if (r.kind == TweenKind::Rotation) {
                transform->SetRotation(q);
            } else {
                transform->SetLocalRotation(q);
            }
            break;
        }
        case TweenKind::PunchRotation: {
            const float shape = PunchShape(e, r.vibrato, r.elasticity);
            // The punch is an offset on top of the start rotation; a shape of 0 restores that
            // rotation exactly, with no rounding from the multiplication.
            transform->SetLocalRotation(
                shape == 0.0f ? r.fromRotation : r.fromRotation * Quaternion::Euler(r.to * shape));
            break;
        }
        case TweenKind::PunchScale:
            transform->SetLocalScale(r.from + r.to * PunchShape(e, r.vibrato, r.elasticity));
            break;
        case TweenKind::PunchPosition:
            transform->SetLocalPosition(r.from + r.to * PunchShape(e, r.vibrato, r.elasticity));
            break;
        case TweenKind::Float:
        case TweenKind::Property:
            if (r.setFloat) {
                CallStored(r, &TweenRecord::setFloat, Mix(r.from.x, r.to.x, e));
            }
            break;
        case TweenKind::Int:
            if (r.setInt) {
                const int value =
                    e == 1.0f   ? r.toInt
                    : e == 0.0f ? r.fromInt
                                : static_cast<int>(std::nearbyint(
                                      r.fromInt + (static_cast<double>(r.toInt) - r.fromInt) * e));
                CallStored(r, &TweenRecord::setInt, value);
            }
            break;
        case TweenKind::Sequence:
            break;
    }
    // The setter above may have killed this tween, and then its update callback must not run.
    if (r.onUpdate && Live(index, serial)) {
        CallStored(r, &TweenRecord::onUpdate);
    }
    return Live(index, serial);
}

void TweenEngine::Finish(std::uint32_t index) {
    TweenRecord& r = Rec(index);
    const std::uint32_t serial = r.serial;
    // A walk of this record further up the stack stops here.
    const std::uint32_t version = ++r.version;
    // If a callback during the last step kills, restarts, pauses or itself completes the tween,
    // the serial or version differs and this call gives up, so OnComplete does not fire twice or
    // for a tween that was sent back.
    if (!Goto(index, TotalLength(r)) || !Live(index, serial) || r.version != version) {
        return;
    }
    // Taken out of the record first, so the callback runs from a local copy after the tween is
    // dead and is free to start new tweens.
    std::function<void()> onComplete = std::move(r.onComplete);
    KillQuietly(index);
    if (onComplete) {
        onComplete();
    }
}

void TweenEngine::KillQuietly(std::uint32_t index) {
    TweenRecord& r = Rec(index);
    if (r.serial == 0) {
        return;
    }
    // Every handle to the tween goes dead at this point. The record itself stays in place, because
    // functions further up the stack may still hold a reference to it.
    r.serial = 0;
    ++r.version;
    for (const SequenceItem& item : r.items) {
        // The serial check leaves out members that have already ended.
        if (item.child != kNoSlot && Live(item.child, item.childSerial)) {
            KillQuietly(item.child);
        }
    }
}

void TweenEngine::Release(std::uint32_t index) {
    TweenRecord& r = Rec(index);
    // Stops a second release, which would put the same index on the free list twice and let two
    // tweens share a slot.
    if (!r.inUse) {
        return;
    }
    // Members are released with their sequence: only it knows they are gone for good.
    for (const SequenceItem& item : r.items) {
        if (item.child != kNoSlot) {
            Release(item.child);
        }
    }
    std::vector<SequenceItem> items = std::move(r.items);
    items.clear();  // keeps the capacity for the slot's next sequence
    // Resets every field, which also destroys the stored callbacks and whatever they captured.
    r = TweenRecord{};
    r.items = std::move(items);
    pendingFree_.push_back(index);
}

bool TweenEngine::TargetsAlive(const TweenRecord& r) const {
    return ObjectAlive(r.subject) && (r.target == r.subject || ObjectAlive(r.target));
}

double TweenEngine::TotalLength(const TweenRecord& r) const {
    // Three loops of 1.5 s give 4.5.
    return r.loops < 0 ? kForever : r.duration * std::max(1, r.loops);
}

}  // namespace aero
