#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/core/object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_record.h"

namespace aero {

class Engine;

/// Runs every tween and sequence of one engine, in creation order, in the tween phase of each
/// frame (after updates, routines and delayed calls; before LateUpdate). Game code reaches it
/// through Tweens. A tween created by a callback during the phase joins it at once, so with no
/// delay it applies its start value in that same phase.
///
/// Records live in fixed-size chunks, so callbacks may create tweens while others are running; a
/// killed record keeps its slot until the end of the next tween phase, so a running callback
/// never loses its storage. A tween whose target (or driven transform) has been destroyed is
/// killed quietly: no more steps, no OnComplete.
class TweenEngine : public EngineService {
  public:
    explicit TweenEngine(Engine& engine);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// The current engine's tween engine, or null when no engine is running.
    static TweenEngine* TryCurrent();

    void OnAfterUpdate(float deltaTime) override;

    /// Kills every tween and sequence with this target, and every tween inside a sequence with it;
    /// returns how many (a sequence counts once, with whatever it holds).
    int Kill(ObjectId target, bool complete = false);
    /// Kills every tween and sequence that runs on its own; returns how many.
    int KillAll(bool complete = false);
    /// True while any live tween, sequence or sequence member has this target.
    bool IsTweening(ObjectId target) const;
    /// Live tweens and sequences that run on their own (members of sequences are not counted).
    int Count() const;

  private:
    friend class Tween;
    friend class Sequence;
    friend class Tweens;

    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    detail::TweenRecord& Rec(std::uint32_t index) {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    const detail::TweenRecord& Rec(std::uint32_t index) const {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    bool Live(std::uint32_t index, std::uint32_t serial) const {
        return serial != 0 && index < slotCount_ && Rec(index).serial == serial;
    }
    detail::TweenRecord* Lookup(const Tween& tween) {
        return Live(tween.index_, tween.serial_) ? &Rec(tween.index_) : nullptr;
    }
    const detail::TweenRecord* Lookup(const Tween& tween) const {
        return Live(tween.index_, tween.serial_) ? &Rec(tween.index_) : nullptr;
    }

    // Creation.
    Tween Create(detail::TweenKind kind, ObjectId subject, ObjectId target, float duration);
    detail::TweenRecord& RecordOf(const Tween& tween) { return Rec(tween.index_); }
    Sequence CreateSequence(ObjectId target);

    // Control, called through the handles.
    /// Kill and KillAll: everything with `target`, or everything when there is none.
    int KillMatching(std::optional<ObjectId> target, bool complete);
    void KillTween(std::uint32_t index, bool complete);
    void CompleteTween(std::uint32_t index);
    void Pause(std::uint32_t index);
    void Play(std::uint32_t index);
    void Restart(std::uint32_t index);
    void SmoothRewind(std::uint32_t index);
    void SetDelay(std::uint32_t index, float seconds);
    /// Adds a live tween that runs on its own, taking it over; anything else is ignored.
    void SequenceAdd(std::uint32_t sequence, Tween tween, double at);
    void SequenceAddCallback(std::uint32_t sequence, double at, std::function<void()> callback);

    // Playing.
    void Advance(std::uint32_t index, double clock);
    /// Applies the state at `position` on the record's own time; false once the record is dead.
    bool Goto(std::uint32_t index, double position);
    bool ApplyTween(std::uint32_t index, double position);
    bool GotoSequence(std::uint32_t index, double position);
    /// Moves a sequence's playhead within one cycle; false when interrupted (killed or moved
    /// from inside a callback).
    bool SequenceLocal(std::uint32_t index, double local, bool silent);
    /// Jumps to the end, kills, then fires OnComplete.
    void Finish(std::uint32_t index);
    void KillQuietly(std::uint32_t index);
    void Release(std::uint32_t index);
    bool TargetsAlive(const detail::TweenRecord& r) const;
    double TotalLength(const detail::TweenRecord& r) const;

    Engine& engine_;
    std::vector<std::unique_ptr<detail::TweenRecord[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> active_;  // run-on-their-own records, in creation order
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pendingFree_;  // released this phase; reusable after it
    bool advancing_ = false;
};

}  // namespace aero
