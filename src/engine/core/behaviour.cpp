/*
 * Passes a behaviour's requests on to its engine: routines to the scheduler, named calls to the
 * delayed-call list, and changes of state to the phase bookkeeping. Two bit masks, idlePhases_ and
 * asleep_, record the phases to skip, and the engine's RefreshPhases must run after either one
 * changes.
 */
#include "engine/core/behaviour.h"

#include "engine/core/engine.h"

namespace aero {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    gameObject().GetEngine().BehaviourEnabledChanged(*this);
}

// Sets a bit that WakeUpdate does not clear, unlike the one in asleep_, so waking cannot bring
// back a phase that has no override.
void Behaviour::LeavePhase(std::uint8_t phase) {
    idlePhases_ |= phase;
    gameObject().GetEngine().RefreshPhases(*this);
}

void Behaviour::SleepUpdate() {
    if ((asleep_ & kUpdatePhase) == 0) {
        asleep_ |= kUpdatePhase;
        gameObject().GetEngine().RefreshPhases(*this);
    }
}

void Behaviour::WakeUpdate() {
    if ((asleep_ & kUpdatePhase) != 0) {
        asleep_ &= static_cast<std::uint8_t>(~kUpdatePhase);
        gameObject().GetEngine().RefreshPhases(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && gameObject().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return gameObject().GetEngine().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    gameObject().GetEngine().Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    gameObject().GetEngine().Routines().StopAll(Id());
}

void Behaviour::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
    Engine& engine = gameObject().GetEngine();
    // Stores an absolute due time: at clock 12.5 a delay of 2 is due at 14.5.
    engine.Delayed().Schedule(*this, std::move(name), engine.Clock() + delaySeconds,
                              engine.FrameCount(), std::move(call));
}

void Behaviour::CancelInvoke(std::string_view name) {
    gameObject().GetEngine().Delayed().Cancel(Id(), name);
}

void Behaviour::CancelInvoke() {
    gameObject().GetEngine().Delayed().CancelAll(Id());
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return gameObject().GetEngine().Delayed().IsPending(Id(), name);
}

}  // namespace aero
