#include "game/combat/raycast_bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/pool/object_pool.h"
#include "engine/time/time.h"
#include "game/combat/alive.h"
#include "game/combat/player_target.h"

namespace aero {

void RaycastBullet::Awake() {
    world_ = &PhysicsWorld::Current();
}

void RaycastBullet::OnSpawned() {
    // Without a player's plane the sphere of the previous spawn stays.
    if (const PlayerTarget* player = PlayerTarget::Instance) {
        worldRadius = player->WorldRadius();
        flyHeight = player->FlyHeight();
    }
    ObjectPool::Current().Despawn(gameObject(), destroyTime);
}

void RaycastBullet::Update() {
    const float t = Time::DeltaTime();
    Transform& self = transform();
    previousPos = self.Position();

    // Moving leaves the rotation as it was.
    const Quaternion rotation = self.Rotation();
    const Vector3 candidate = previousPos + rotation * Vector3::Forward() * bulletSpeed * t;
    const Vector3 u = candidate.Normalized();
    const Vector3 next = u * (worldRadius + flyHeight);
    self.SetPosition(next);
    // A positive angle about the local vertical turns the nose to the right. The pivot is the
    // bullet itself, so the turn leaves it where it is and only its heading changes.
    Quaternion veered = Quaternion::AngleAxis(kVeerDegreesPerSecond * t, u) * rotation;
    // Without a parent the rotation reads back as it was set; under one it goes through the
    // parent's turn and must be read back.
    if (self.Parent() != nullptr) {
        self.SetRotation(veered);
        veered = self.Rotation();
    }
    self.SetRotation(Quaternion::FromToRotation(veered * Vector3::Up(), u) * veered);

    const Vector3 step = next - previousPos;
    hitInfo = RaycastHit{};
    if (!world_->Raycast(previousPos, step, step.Magnitude(), hitInfo, enemyLayerToDetect)) {
        return;
    }
    if (Alive* alive = hitInfo.collider->gameObject().GetComponent<Alive>()) {
        alive->ReduceHealth(damageAmount);
        ObjectPool::Current().Despawn(gameObject());
    }
}

}  // namespace aero
