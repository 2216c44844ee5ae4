/*
 * Flies a pooled bullet over a spherical world and damages what it meets. Each Update moves it
 * forward, puts it back at flying height, turns it, and then casts a ray along the path just
 * covered.
 */
#include "combat/raycast_bullet.h"

#include "combat/alive.h"
#include "plane/plane_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/pool/object_pool.h"
#include "platform/time/time.h"

namespace aero {

void RaycastBullet::OnSpawned() {
    // Without a player's plane the sphere of the previous spawn stays.
    if (const PlaneController* plane = PlaneController::Instance) {
        worldRadius = plane->worldRadius;
        flyHeight = plane->flyHeight;
    }
    ObjectPool::Current().Despawn(gameObject(), destroyTime);
}

void RaycastBullet::Update() {
    const float t = Time::DeltaTime();
    Transform& self = transform();
    previousPos = self.Position();

    const Vector3 candidate = previousPos + self.Forward() * bulletSpeed * t;
    // The straight step leaves the sphere, so only its direction from the origin is kept: with
    // radius 100 and height 5, next is always 105 out.
    const Vector3 u = candidate.Normalized();
    const Vector3 next = u * (worldRadius + flyHeight);
    self.SetPosition(next);
    // A positive angle about the local vertical turns the nose to the right.
    self.RotateAround(next, u, kVeerDegreesPerSecond * t);
    self.SetRotation(Quaternion::FromToRotation(self.Up(), u) * self.Rotation());

    // Casting from the old position over the whole step catches targets that a fast bullet would
    // otherwise jump across between frames.
    const Vector3 step = next - previousPos;
    hitInfo = RaycastHit{};
    if (!PhysicsWorld::Current().Raycast(previousPos, step, step.Magnitude(), hitInfo,
                                         enemyLayerToDetect)) {
        return;
    }
    if (Alive* alive = hitInfo.collider->gameObject().GetComponent<Alive>()) {
        alive->ReduceHealth(damageAmount);
        ObjectPool::Current().Despawn(gameObject());
    }
}

}  // namespace aero
