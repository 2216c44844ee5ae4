#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace aero {

class PhysicsWorld;

/// A body moved by the physics world at each fixed step, before detection: there are no forces
/// or contacts, only velocities (and gravity when asked for) integrated into the object's
/// transform. Bodies on inactive objects are not looked at.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    /// World units per second.
    Vector3 velocity;
    /// Radians per second about the world axis it points along; the sense of a positive turn is
    /// Quaternion::AngleAxis's.
    Vector3 angularVelocity;
    /// A kinematic body ignores its velocities and gravity; only MovePosition/MoveRotation move it.
    bool isKinematic = false;
    /// Adds the world's gravity to the velocity each step (non-kinematic bodies only).
    bool useGravity = false;

    /// Puts the body at `position` at the next fixed step, instead of integrating its velocity.
    void MovePosition(Vector3 position) { targetPosition_ = position; }
    /// Turns the body to `rotation` at the next fixed step, instead of integrating its spin.
    void MoveRotation(Quaternion rotation) { targetRotation_ = rotation; }

  private:
    friend class PhysicsWorld;

    void Integrate(float deltaTime, Vector3 gravity);
    void ActiveInHierarchyChanged() override;

    PhysicsWorld* world_;
    std::size_t worldIndex_ = 0;
    std::size_t movingIndex_ = 0;  // in the world's list of bodies it integrates
    bool moving_ = false;          // in that list
    bool awaited_ = false;         // in the world's list of bodies whose activity changed
    std::optional<Vector3> targetPosition_;
    std::optional<Quaternion> targetRotation_;
};

}  // namespace aero
