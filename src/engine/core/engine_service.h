#pragma once

namespace aero {

class GameObject;

/// A facility that hooks into the frame (physics, tweens, input, drawing). Services are created on
/// first use through Engine::Service<T>() and called in creation order within each phase.
class EngineService {
  public:
    virtual ~EngineService() = default;
    /// First in the frame, before input: answers finished on worker threads (network callbacks)
    /// run here, so nothing else in the frame sees them arrive part-way through.
    virtual void OnFrameStart() {}
    /// Start of the frame: input devices deliver their events and actions run.
    virtual void OnInput() {}
    /// Inside each fixed step, after every FixedUpdate: integration, detection, trigger callbacks.
    virtual void OnFixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    /// After updates, routines and delayed calls; before LateUpdate (tweens advance here).
    virtual void OnAfterUpdate(float deltaTime) { (void)deltaTime; }
    /// After LateUpdate, before end-of-frame destroys (cameras settle, UI lays out).
    virtual void OnBeforeEndOfFrame() {}
    /// After the frame's destroys and scene loads: drawing.
    virtual void OnDraw() {}
    /// Just before a destroyed object is deleted (its components are already torn down), so a
    /// service that keeps track of objects can forget it.
    virtual void OnObjectDeleted(const GameObject& object) { (void)object; }
};

}  // namespace aero
