/*
 * Implements the public handle: every method finds the current engine, asks it to look up the slot
 * and serial, and does nothing or returns a neutral value if either step fails. Simple settings
 * are written straight into the record, while changes of play state go to the engine by slot
 * index. Those engine methods do not compare serials themselves, so the Lookup before each call is
 * what keeps an old handle from touching a slot's next tween.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/object.h"
#include "engine/tween/tween_engine.h"

namespace aero {

Tween Tween::SetEase(Ease ease) const {
    if (TweenEngine* engine = TweenEngine::TryCurrent()) {
        if (detail::TweenRecord* r = engine->Lookup(*this)) {
            // Resolved now, so the record never holds Default and a later change of the default
            // ease leaves this tween alone.
            r->ease = Easing::Resolve(ease);
        }
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenEngine* engine = TweenEngine::TryCurrent(); engine && engine->Lookup(*this)) {
        engine->SetDelay(index_, seconds);
    }
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (TweenEngine* engine = TweenEngine::TryCurrent()) {
        detail::TweenRecord* r = engine->Lookup(*this);
        // A sequence has already measured its members.
        if (r && r->owner == detail::kNoSlot) {
            // Any negative count becomes -1, the one form of endless, and 0 becomes 1, so the
            // stored count is never 0.
            r->loops = count < 0 ? -1 : std::max(1, count);
            r->loopType = type;
        }
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenEngine* engine = TweenEngine::TryCurrent()) {
        if (detail::TweenRecord* r = engine->Lookup(*this)) {
            r->onComplete = std::move(callback);
        }
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (TweenEngine* engine = TweenEngine::TryCurrent()) {
        if (detail::TweenRecord* r = engine->Lookup(*this)) {
            r->onUpdate = std::move(callback);
        }
    }
    return *this;
}

Tween Tween::SetTarget(Object* target) const {
    if (TweenEngine* engine = TweenEngine::TryCurrent()) {
        if (detail::TweenRecord* r = engine->Lookup(*this)) {
            // Only the id is kept, so the record holds no pointer that could outlive the object; 0
            // means no target.
            r->target = target ? target->Id() : 0;
        }
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    if (TweenEngine* engine = TweenEngine::TryCurrent(); engine && engine->Lookup(*this)) {
        engine->KillTween(index_, complete);
    }
}

void Tween::Complete() const {
    if (TweenEngine* engine = TweenEngine::TryCurrent(); engine && engine->Lookup(*this)) {
        engine->CompleteTween(index_);
    }
}

void Tween::Pause() const {
    if (TweenEngine* engine = TweenEngine::TryCurrent(); engine && engine->Lookup(*this)) {
        engine->Pause(index_);
    }
}

void Tween::Play() const {
    if (TweenEngine* engine = TweenEngine::TryCurrent(); engine && engine->Lookup(*this)) {
        engine->Play(index_);
    }
}

void Tween::Restart() const {
    if (TweenEngine* engine = TweenEngine::TryCurrent(); engine && engine->Lookup(*this)) {
        engine->Restart(index_);
    }
}

void Tween::SmoothRewind() const {
    if (TweenEngine* engine = TweenEngine::TryCurrent(); engine && engine->Lookup(*this)) {
        engine->SmoothRewind(index_);
    }
}

bool Tween::IsActive() const {
    TweenEngine* engine = TweenEngine::TryCurrent();
    return engine && engine->Lookup(*this);
}

bool Tween::IsPlaying() const {
    TweenEngine* engine = TweenEngine::TryCurrent();
    const detail::TweenRecord* r = engine ? engine->Lookup(*this) : nullptr;
    if (!r) {
        return false;
    }
    // A sequence member plays when the sequences above it do.
    std::uint32_t index = index_;
    // Climbs the owner links to the outermost sequence and reads its mode alone. A member's own
    // mode is not consulted, since Pause and Play in the engine ignore members.
    for (;;) {
        const detail::TweenRecord& at = engine->Rec(index);
        if (at.owner == detail::kNoSlot) {
            return at.mode != detail::PlayMode::Paused;
        }
        index = at.owner;
    }
}

float Tween::Elapsed(bool includeLoops) const {
    TweenEngine* engine = TweenEngine::TryCurrent();
    const detail::TweenRecord* r = engine ? engine->Lookup(*this) : nullptr;
    // A tween still in its delay, or one that has not moved yet, reads as 0.
    if (!r || r->position <= 0.0) {
        return 0.0f;
    }
    double elapsed = r->position;
    if (!includeLoops && r->duration > 0.0) {
        // Takes off the whole cycles: position 5 with duration 2 gives 5 - 2 * 2 = 1. A position
        // exactly on a cycle boundary, such as 4, reads as 0. The check for a positive duration
        // avoids dividing by zero.
        elapsed -= std::floor(elapsed / r->duration) * r->duration;
    }
    return static_cast<float>(elapsed);
}

float Tween::Duration(bool includeLoops) const {
    TweenEngine* engine = TweenEngine::TryCurrent();
    const detail::TweenRecord* r = engine ? engine->Lookup(*this) : nullptr;
    if (!r) {
        return 0.0f;
    }
    return static_cast<float>(includeLoops ? engine->TotalLength(*r) : r->duration);
}

}  // namespace aero
