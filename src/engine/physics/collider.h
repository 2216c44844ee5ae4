#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

class btCollisionShape;

namespace aero {

class PhysicsWorld;

namespace detail {
struct ColliderBody;
}

/// A collision volume on a game object, placed by the object's transform (position, rotation and
/// lossy scale) plus a local centre. A collider takes part in trigger detection and queries while
/// it is enabled, its object is active in the hierarchy and it has not been destroyed; otherwise it
/// is out of the physics world and costs the broadphase nothing.
///
/// The world reads transforms and activation at each fixed step (and before the first query of a
/// frame), so a collider is seen where its object stood then. Pooled spawns count as a fresh entry
/// even when despawn and respawn fall between two steps.
class Collider : public Component {
  public:
    ~Collider() override;

    bool Enabled() const { return enabled_; }
    /// Disabling takes the collider out of the world at once; enabling brings it back at the next
    /// sync, as a fresh entry into whatever it overlaps.
    void SetEnabled(bool enabled);

    /// Triggers report entries (OnTriggerEnter); pairs of two non-triggers report nothing.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    /// A hint for colliders that stay put, such as idle pickups: static colliders are never paired
    /// with each other. They may still be moved; they only cost a re-insert when they are.
    bool IsStatic() const { return isStatic_; }
    void SetStatic(bool isStatic);

    /// Offset of the shape from the object's origin, in the object's local (scaled) frame.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);

    /// True while the collider is in the physics world, as of the last sync.
    bool InWorld() const { return inWorld_; }
    /// World-space centre of the shape as of the last sync.
    Vector3 WorldCenter() const { return worldCenter_; }

  protected:
    Collider();
    /// Subclasses call this when a size changes; the shape is rebuilt at the next sync.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;

    void ActiveInHierarchyChanged() override;

    /// Builds the Bullet shape for the collider's size times the object's lossy scale.
    virtual btCollisionShape& BuildShape(detail::ColliderBody& body, Vector3 scale) const = 0;
    /// Rotation of the Bullet shape inside the object's frame (capsules lie along their axis).
    virtual Quaternion ShapeRotation() const { return Quaternion::Identity(); }

    PhysicsWorld* world_;
    std::unique_ptr<detail::ColliderBody> body_;
    std::size_t worldIndex_ = 0;
    std::size_t liveIndex_ = 0;   // in the world's list of colliders in the Bullet world
    std::size_t layerIndex_ = 0;  // in the world's list of those on its layer
    bool awaited_ = false;        // in the world's list of colliders that may join
    Vector3 center_;
    bool enabled_ = true;
    bool isTrigger_ = false;
    bool isStatic_ = false;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    bool filterDirty_ = false;
    int layer_ = -1;
    std::uint32_t life_ = 0;
    // Bumped on every entry into the world, so a pair formed again counts as new.
    std::uint32_t generation_ = 0;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    Vector3 syncedScale_;
    Vector3 worldCenter_;
};

}  // namespace aero
