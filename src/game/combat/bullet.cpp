#include "game/combat/bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/time/time.h"
#include "game/combat/alive.h"

namespace aero {

void Bullet::OnSpawned() {
    ObjectPool::Current().Despawn(gameObject(), destroyTime);
}

void Bullet::Update() {
    const float t = Time::DeltaTime();
    Transform& self = transform();
    self.SetPosition(self.Position() + self.Forward() * bulletSpeed * t);
    // Carries the bullet on round the world centre and tips its nose down by the same angle.
    self.RotateAround(Vector3::Zero(), self.Right(), kBendDegreesPerSecond * t);
}

void Bullet::OnTriggerEnter(Collider& other) {
    if (Alive* alive = other.gameObject().GetComponent<Alive>()) {
        alive->ReduceHealth(damageAmount);
        ObjectPool::Current().Despawn(gameObject());
    }
}

}  // namespace aero
