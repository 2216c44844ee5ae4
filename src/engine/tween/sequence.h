#pragma once

#include <functional>
#include <utility>

#include "engine/tween/tween.h"

namespace aero {

class TweenEngine;
namespace detail {
struct TweenRecord;
}

/// A weak handle to a timeline of tweens and callbacks that plays as one tween. Tweens added to
/// it are owned by it: they no longer run on their own, their start values are read when the
/// timeline reaches them, and their own delay shifts them along it. Endless loops of an added
/// tween count as one cycle. Callbacks fire each time the playhead passes them going forwards
/// (every Restart cycle; not while playing backwards). A sequence's ease defaults to Linear.
/// Only live tweens that run on their own can be added (a sequence too, once it is built);
/// anything else is ignored.
class Sequence : public Tween {
  public:
    Sequence() = default;

    /// At the current end of the timeline.
    Sequence Append(Tween tween) const;
    /// Starts together with the item added last (tween, interval or callback).
    Sequence Join(Tween tween) const;
    Sequence Insert(float atTime, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atTime, std::function<void()> callback) const;

    Sequence SetEase(Ease ease) const;
    Sequence SetDelay(float seconds) const;
    Sequence SetLoops(int count, LoopType type = LoopType::Restart) const;
    Sequence OnComplete(std::function<void()> callback) const;
    Sequence OnUpdate(std::function<void()> callback) const;
    Sequence SetTarget(Object* target) const;

  private:
    friend class TweenEngine;
    Sequence(std::uint32_t index, std::uint32_t serial) : Tween(index, serial) {}
    /// The engine and record behind this handle while it is a live sequence, else nulls.
    std::pair<TweenEngine*, detail::TweenRecord*> Find() const;
};

}  // namespace aero
