/*
 * Advances a body's transform by one fixed step, from its velocities or from a one-shot target
 * position or rotation that takes their place. Construction and destruction register and
 * unregister the body with the physics world.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"

namespace aero {

Rigidbody::Rigidbody() : world_(&Engine::Current().Service<PhysicsWorld>()) {
    world_->Register(*this);
}

Rigidbody::~Rigidbody() {
    if (world_) {
        world_->Unregister(*this);
    }
}

void Rigidbody::ActiveInHierarchyChanged() {
    if (world_) {
        world_->Await(*this);
    }
}

void Rigidbody::Integrate(float deltaTime, Vector3 gravity) {
    Transform& t = transform();
    // Gravity changes the velocity before the move uses it: from rest, -9.81 over a 0.02 step
    // gives -0.1962, so the body already drops 0.003924.
    if (!isKinematic && useGravity) {
        velocity += gravity * deltaTime;
    }
    // A target lasts one step and leaves velocity untouched, so ordinary motion resumes
    // afterwards.
    if (targetPosition_) {
        t.SetPosition(*targetPosition_);
        targetPosition_.reset();
    } else if (!isKinematic && velocity != Vector3::Zero()) {
        t.SetPosition(t.Position() + velocity * deltaTime);
    }
    if (targetRotation_) {
        t.SetRotation(targetRotation_->Normalized());
        targetRotation_.reset();
    } else if (!isKinematic && angularVelocity != Vector3::Zero()) {
        const float degrees = angularVelocity.Magnitude() * deltaTime * Mathf::Rad2Deg;
        // World-axis spin acts on the world side of the rotation.
        t.SetRotation(
            (Quaternion::AngleAxis(degrees, angularVelocity) * t.Rotation()).Normalized());
    }
}

}  // namespace aero
