#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

namespace aero {

class Collider;
class Engine;

/// Base of every scripted component. The engine calls the hooks below; game code never calls them.
///
/// Lifecycle of one behaviour:
///   Awake      once, when its object is first active in the hierarchy (at once when added to an
///              active object; for a template or a loading scene, after the whole hierarchy is
///              built, in execution order).
///   OnEnable   each time it becomes active and enabled, right after Awake the first time.
///   Start      once, before its first FixedUpdate or Update: at the latest in the next frame. When
///   a
///              scene loads, every object wakes and enables before any starts.
///   FixedUpdate  every 0.02 s fixed step, before physics integration and trigger detection.
///   OnTriggerEnter  after a fixed step's collision detection, once per new overlap.
///   Update     every frame, in execution order.
///   LateUpdate every frame, after updates, routines, delayed calls and tweens.
///   OnDisable  when it stops being active and enabled; deactivating its object also stops its
///   routines. OnDestroy  at the end of the frame in which it (or its object) was destroyed, if it
///   ever woke. OnSpawned / OnDespawned  pool notifications, after the spawn's enable and before
///   the despawn's disable.
///
/// One frame: input → fixed steps (FixedUpdate, physics, OnTriggerEnter) → Update → routines resume
/// and due delayed calls run → tweens → LateUpdate → destroys and deferred scene loads → draw.
class Behaviour : public Component {
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Lower runs earlier in every phase; ties keep creation order.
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

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}

  private:
    friend class Engine;
    friend class ObjectPool;
    friend class PhysicsWorld;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool awaitingActivation_ = false;
};

}  // namespace aero
