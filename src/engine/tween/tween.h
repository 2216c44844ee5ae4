#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace aero {

class Object;

/// How a looping tween begins each cycle after the first.
enum class LoopType {
    Restart,  // jumps back to the start value
    Yoyo,     // plays the previous cycle backwards
};

/// How a rotation tween travels to its Euler target.
enum class RotateMode {
    Fast,           // the shortest arc between the two rotations
    FastBeyond360,  // each Euler angle moves by the full difference, so 360 spins once round
};

/// A weak handle to a running tween (slot index plus a serial number). Once the tween has
/// completed or been killed every method does nothing and the queries read as inactive, even
/// after its slot has been reused.
///
/// Timing: a tween created at game clock c with delay d first applies in the first tween phase
/// with clock >= c + d (the same frame when d is 0), then follows elapsed = clock - (c + d), and
/// completes (exact end value, then OnComplete) in the first tween phase with elapsed >= its
/// duration times its loops (a clock within 1e-6 s of a time counts as having reached it). The
/// start value is read when the tween first applies.
/// Set delay and loops before adding a tween to a sequence: the sequence measures it then.
class Tween {
  public:
    Tween() = default;

    Tween SetEase(Ease ease) const;
    /// Ignored once the tween has begun.
    Tween SetDelay(float seconds) const;
    /// count -1 loops forever (and OnComplete never fires); count 0 is taken as 1.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Runs once, after the final end value has been applied. The tween is already inactive then.
    Tween OnComplete(std::function<void()> callback) const;
    /// Runs after every applied step, including the first and the last.
    Tween OnUpdate(std::function<void()> callback) const;
    /// The object Tweens::Kill and Tweens::IsTweening know this tween by; its destruction also
    /// ends the tween quietly. Null clears it.
    Tween SetTarget(Object* target) const;

    // Pause, Play, Restart and SmoothRewind act on tweens that run on their own; the members of
    // a sequence follow their sequence. Kill and Complete work on members too.

    /// With `complete` the tween first jumps to its end and fires OnComplete (except endless
    /// loops, which are simply killed).
    void Kill(bool complete = false) const;
    /// Kill(true), except that endless loops are left running.
    void Complete() const;
    /// Freezes at the last applied step; time spent paused does not count.
    void Pause() const;
    /// Resumes a paused tween, or turns a rewinding one forwards again from where it is.
    void Play() const;
    /// Back to the start value (read when it first began) and plays again, delay included.
    void Restart() const;
    /// Plays backwards from the last applied step to the start over the time already played,
    /// with the same ease, then stays paused at the start (still active).
    void SmoothRewind() const;

    bool IsActive() const;
    /// Active and neither paused nor stopped after a rewind; a rewinding tween is playing.
    bool IsPlaying() const;
    /// Seconds played up to the last applied step; without loops, within the current cycle.
    float Elapsed(bool includeLoops = true) const;
    /// Length of one cycle, or of all of them (infinity for endless loops).
    float Duration(bool includeLoops = true) const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index_ == b.index_ && a.serial_ == b.serial_;
    }

  protected:
    friend class TweenEngine;
    Tween(std::uint32_t index, std::uint32_t serial) : index_(index), serial_(serial) {}

    std::uint32_t index_ = 0;
    std::uint32_t serial_ = 0;  // zero is never issued, so a default handle is dead
};

}  // namespace aero
