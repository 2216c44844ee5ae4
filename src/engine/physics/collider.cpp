/*
 * Holds a collider's settings and tells the physics world when they change. Setters store the
 * value, raise a dirty flag where one applies and call MarkDirty; none of them touches the Bullet
 * object directly. After construction a null world is tolerated: settings are still stored.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/physics_world.h"

namespace aero {

// Needs a current engine, whose PhysicsWorld it registers with. The user pointer leads from the
// Bullet object back to this collider.
Collider::Collider()
    : world_(&Engine::Current().Service<PhysicsWorld>()),
      body_(std::make_unique<detail::ColliderBody>()) {
    body_->object.setUserPointer(this);
    world_->Register(*this);
}

Collider::~Collider() {
    if (world_) {
        world_->Unregister(*this);
    }
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!world_) {
        return;
    }
    if (enabled) {
        world_->Await(*this);
    } else {
        world_->Leave(*this);
    }
    world_->MarkDirty();
}

void Collider::ActiveInHierarchyChanged() {
    // Leaving waits for the next sync, which looks at every collider in the world anyway.
    if (world_ && !inWorld_) {
        world_->Await(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ != isTrigger) {
        isTrigger_ = isTrigger;
        // The shape itself is unaffected, so shapeDirty_ is left alone.
        filterDirty_ = true;
        if (world_) {
            world_->MarkDirty();
        }
    }
}

void Collider::SetStatic(bool isStatic) {
    if (isStatic_ != isStatic) {
        isStatic_ = isStatic;
        filterDirty_ = true;
        if (world_) {
            world_->MarkDirty();
        }
    }
}

void Collider::SetCenter(Vector3 center) {
    if (center_ != center) {
        center_ = center;
        // The centre shares the shape's dirty flag, though no size has changed.
        ShapeChanged();
    }
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (world_) {
        world_->MarkDirty();
    }
}

}  // namespace aero
