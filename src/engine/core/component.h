#pragma once

#include "engine/core/object.h"

namespace aero {

class GameObject;
class Transform;

/// Something attached to a game object. Lives exactly as long as its object (or until destroyed
/// alone).
class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

  protected:
    Component() = default;

  private:
    friend class Engine;
    friend class GameObject;

    /// Runs at once whenever the object becomes active or inactive in the hierarchy, so that a
    /// component the engine keeps a list of (colliders, bodies) can join or leave it. Behaviours
    /// hear OnEnable and OnDisable instead.
    virtual void ActiveInHierarchyChanged() {}

    GameObject* gameObject_ = nullptr;
};

}  // namespace aero
