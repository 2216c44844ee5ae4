/*
 * Homes a pooled missile onto its target. SetTarget stores the aim and flight values and calls
 * Launch, which sets up the enemy count, grow tween and pool timer once per life. FixedUpdate then
 * steers the body until a hit or the timer sends it back to the pool, where the count and tweens
 * are undone.
 */
#include "game/combat/missile.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/combat/alive.h"

namespace aero {

void Missile::SetTarget(Transform* newTarget, bool player) {
    target = newTarget;
    isPlayer = player;
    Launch();
}

void Missile::SetTarget(Transform* newTarget, bool player, int lifetime, float speed,
                        float rotSpeed) {
    // Stored before the two-argument SetTarget runs, because Launch reads destroyTime and _speed
    // at once.
    destroyTime = lifetime;
    _speed = speed;
    _rotateSpeed = rotSpeed;
    SetTarget(newTarget, player);
}

void Missile::Awake() {
    // Looked up before Start: the launcher's SetTarget comes right after the spawn.
    rb = gameObject().GetComponent<Rigidbody>();
}

void Missile::Launch() {
    const std::uint32_t life = gameObject().Life();
    // A second SetTarget in the same life changes the target but starts no second timer, count or
    // tween.
    if (launchedLife_ == life) {
        return;
    }
    launchedLife_ = life;

    Transform& self = transform();
    self.SetLocalScale(Vector3::Zero());
    Tweens::Scale(self, 1.f, 1.f);
    if (!isPlayer) {
        ++TotalMissleCount;
        // Remembers the increment itself, so a later change of isPlayer cannot unbalance the
        // total.
        counted_ = true;
    }
    StartCoroutine(ShrinkAway());
    ObjectPool::Current().Despawn(gameObject(), static_cast<float>(destroyTime));
    // A re-used body must not carry its last flight's motion into the first step.
    if (rb != nullptr) {
        rb->velocity = self.Forward() * _speed;
        rb->angularVelocity = Vector3::Zero();
    }
}

Routine Missile::ShrinkAway() {
    // Runs for its first second only: the pool takes the missile back at destroyTime.
    co_await WaitSeconds{static_cast<float>(destroyTime - 1)};
    Tweens::Scale(transform(), 0.f, 2.f);
}

void Missile::FixedUpdate() {
    // Once the target is gone, velocity and heading are no longer updated here.
    if (target.IsDestroyed() || rb == nullptr) {
        return;
    }
    const Transform& goal = *target;
    const Transform& self = transform();
    const Vector3 position = self.Position();
    rb->velocity = self.Forward() * _speed;

    // k is 0 at _minDistancePredict and 1 at _maxDistancePredict; midway it is 0.5, which halves
    // both the lead and the weave, so the aim settles on the target as the missile closes in.
    const float k = Mathf::InverseLerp(_minDistancePredict, _maxDistancePredict,
                                       Vector3::Distance(position, goal.Position()));
    _standardPrediction = goal.Position() + goal.Forward() * (_maxTimePrediction * k);

    const float weave = std::cos(Time::Now() * _deviationSpeed);
    const Vector3 sideways = self.TransformDirection(Vector3(weave, 0.f, 0.f));
    _deviatedPrediction = _standardPrediction + sideways * _deviationAmount * k;

    const Quaternion heading =
        Quaternion::LookRotation(_deviatedPrediction - position, Vector3::Up());
    // Caps the turn per physics step: 130 degrees per second with a 0.02 s step allows 2.6
    // degrees.
    rb->MoveRotation(
        Quaternion::RotateTowards(self.Rotation(), heading, _rotateSpeed * Time::FixedDeltaTime()));
}

void Missile::OnTriggerEnter(Collider& other) {
    if (Alive* alive = other.gameObject().GetComponent<Alive>()) {
        alive->ReduceHealth(hitDamage);
        ObjectPool::Current().Despawn(gameObject());
    }
}

void Missile::OnDespawned() {
    LeaveCount();
    // The shrink may still be running and would otherwise fight the next launch's grow.
    Tweens::Kill(transform());
}

void Missile::OnDestroy() {
    LeaveCount();
}

// Reached from both despawn and destruction; clearing counted_ makes a second call do nothing.
void Missile::LeaveCount() {
    if (counted_) {
        --TotalMissleCount;
        counted_ = false;
    }
}

}  // namespace aero
