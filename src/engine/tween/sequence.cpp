/*
 * Builds timelines by turning each call on a weak handle into an edit of the sequence record held
 * by the current TweenEngine. Every timeline edit first goes through Find and does nothing when
 * that yields nulls, yet still returns the handle, so chains keep going. The record's duration
 * marks where the next appended item goes, and lastItemStart marks where a joined one goes. The
 * setters at the end repeat Tween's so that a chain keeps the Sequence type.
 */
#include "engine/tween/sequence.h"

#include <utility>

#include "engine/tween/tween_engine.h"

namespace aero {

Sequence Sequence::Append(Tween tween) const {
    if (auto [engine, r] = Find(); r) {
        engine->SequenceAdd(index_, tween, r->duration);
    }
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (auto [engine, r] = Find(); r) {
        engine->SequenceAdd(index_, tween, r->lastItemStart);
    }
    return *this;
}

Sequence Sequence::Insert(float atTime, Tween tween) const {
    if (auto [engine, r] = Find(); r) {
        engine->SequenceAdd(index_, tween, atTime);
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (auto [engine, r] = Find(); r && seconds > 0.0f) {
        // The interval counts as the last item, so a following Join starts with it: at duration 2,
        // an interval of 0.5 gives lastItemStart 2 and duration 2.5.
        r->lastItemStart = r->duration;
        r->duration += seconds;
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (auto [engine, r] = Find(); r) {
        engine->SequenceAddCallback(index_, r->duration, std::move(callback));
    }
    return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> callback) const {
    if (auto [engine, r] = Find(); r) {
        engine->SequenceAddCallback(index_, atTime, std::move(callback));
    }
    return *this;
}

Sequence Sequence::SetEase(Ease ease) const {
    Tween::SetEase(ease);
    return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence Sequence::SetLoops(int count, LoopType type) const {
    Tween::SetLoops(count, type);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const {
    Tween::OnComplete(std::move(callback));
    return *this;
}

Sequence Sequence::OnUpdate(std::function<void()> callback) const {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

Sequence Sequence::SetTarget(Object* target) const {
    Tween::SetTarget(target);
    return *this;
}

std::pair<TweenEngine*, detail::TweenRecord*> Sequence::Find() const {
    TweenEngine* engine = TweenEngine::TryCurrent();
    detail::TweenRecord* r = engine ? engine->Lookup(*this) : nullptr;
    // The kind is checked because the callers go on to use fields and engine calls meant for
    // sequences.
    if (!r || r->kind != detail::TweenKind::Sequence) {
        return {nullptr, nullptr};
    }
    return {engine, r};
}

}  // namespace aero
