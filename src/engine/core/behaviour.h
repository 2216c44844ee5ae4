#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

namespace aero {

class Collider;
class Engine;

// clang-format off
/// Base of every scripted component. The engine calls the hooks below; game code never calls them.
///
/// The life of one behaviour, in order:
///
///     Awake → OnEnable → Start → { FixedUpdate, OnTriggerEnter, Update, LateUpdate }*
///           → OnDisable → (OnEnable … OnDisable)* → OnDestroy
///
/// with OnSpawned after the enable of each pool spawn and OnDespawned before the disable of each
/// pool despawn.
///
/// One frame runs:
///
///     network answers (the success and failure callbacks of finished requests)
///     → input (action callbacks)
///     → zero or more fixed steps, each: FixedUpdate, physics, OnTriggerEnter
///     → Update → timed routines resume and due delayed calls run → tweens → LateUpdate
///     → destroys and the deferred scene load → draw
///
/// Only behaviours that are started, active and enabled take part in a frame's phases; idle
/// pooled objects, inactive objects and disabled behaviours cost nothing per frame. A behaviour
/// that does not override FixedUpdate, Update or LateUpdate leaves that phase after its first
/// call, so overrides must not call these three base hooks.
///
/// Changing the scene from a hook is safe: destroys and scene loads wait for the end of the frame,
/// new behaviours join the walks from the next phase on, and re-parenting, activating and
/// disabling take effect at once without disturbing the walk in progress. A destroyed object
/// takes no new children or components.
// clang-format on
class Behaviour : public Component {
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Lower runs earlier in every phase; ties keep creation order. Read once, when the behaviour
    /// first joins the frame.
    virtual int ExecutionOrder() const { return 0; }

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Runs `call` after `delaySeconds`, unless cancelled, destroyed or pooled away first.
    void Invoke(std::string name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

  protected:
    Behaviour() = default;

    /// Once, when its object is first active in the hierarchy: at once when added to an active
    /// object; for a template or a loading scene, after the whole hierarchy is built, in execution
    /// order.
    virtual void Awake() {}

    /// Each time it becomes active and enabled; the first time right after Awake.
    virtual void OnEnable() {}

    /// Once, before its first FixedUpdate or Update, at the latest in the next frame. When a scene
    /// loads, every object wakes and enables before any starts.
    virtual void Start() {}

    /// Every 0.02 s fixed step, before physics integration and trigger detection.
    virtual void FixedUpdate() { LeavePhase(kFixedUpdatePhase); }

    /// After a fixed step's collision detection, once for each new overlap.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    /// Every frame, in execution order, after the fixed steps.
    virtual void Update() { LeavePhase(kUpdatePhase); }

    /// Every frame, after updates, routines, delayed calls and tweens.
    virtual void LateUpdate() { LeavePhase(kLateUpdatePhase); }

    /// When it stops being active and enabled. Deactivating its object also stops its routines.
    virtual void OnDisable() {}

    /// At the end of the frame in which it, or its object, was destroyed; only if it ever woke.
    virtual void OnDestroy() {}

    /// After the enable of a pool spawn.
    virtual void OnSpawned() {}

    /// Before the disable of a pool despawn.
    virtual void OnDespawned() {}

    /// Takes it out of the Update walk until WakeUpdate, for an Update that has nothing to do
    /// until something is asked of the behaviour. Woken, it keeps its place in the order: woken
    /// by a behaviour that runs before it, it still updates in that frame.
    void SleepUpdate();
    void WakeUpdate();

  private:
    friend class Engine;
    friend class ObjectPool;
    friend class PhysicsWorld;

    static constexpr std::uint8_t kFixedUpdatePhase = 1;
    static constexpr std::uint8_t kUpdatePhase = 2;
    static constexpr std::uint8_t kLateUpdatePhase = 4;
    static constexpr std::uint8_t kAllPhases = 7;

    /// Called by a base hook: this class does not override it, so the phase may skip it.
    void LeavePhase(std::uint8_t phase);

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool awaitingActivation_ = false;
    std::uint8_t phases_ = 0;       // the phase walks that hold it
    std::uint8_t idlePhases_ = 0;   // phases whose hook it does not override
    std::uint8_t asleep_ = 0;       // phases it has left until it wakes
    int order_ = 0;                 // ExecutionOrder(), taken when it joined the frame
    std::uint64_t joinSerial_ = 0;  // 0 until it joins the frame; ties in order go by this
};

}  // namespace aero
