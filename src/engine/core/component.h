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
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace aero
