/*
 * Carries a pooled pickup through one life in play. Spawning restores it, lists it in the roster
 * and books its timeout; a touch by something with health gives the gain, starts the fly-in and
 * books an earlier return.
 */
#include "game/combat/pickup.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/tweens.h"
#include "game/combat/alive.h"
#include "game/sound/game_sound.h"

namespace aero {

void Pickup::OnSpawned() {
    // A pickup collected in an earlier life may come back shrunk, or still be flying in.
    Tweens::Kill(transform());
    // Must follow the kill: a scale tween still running would shrink the pickup again.
    transform().SetLocalScale(Vector3::One());
    if (EnemyRoster* roster = EnemyRoster::Instance) {
        (roster->*list_).emplace_back(&gameObject());
    }
    ObjectPool::Current().Despawn(gameObject(), destroyTime);
}

void Pickup::OnTriggerEnter(Collider& other) {
    Alive* collector = other.gameObject().GetComponent<Alive>();
    if (collector == nullptr) {
        return;
    }
    Gain(*collector);
    // The collector's position is read once, so the pickup flies to the point of the touch.
    Tweens::Move(transform(), collector->transform().Position(), kCollectSeconds);
    Tweens::Scale(transform(), 0.f, kCollectSeconds);
    if (GameSound* sound = GameSound::instance) {
        sound->PlaySound(collectSound_, transform().Position());
    }
    if (EnemyRoster* roster = EnemyRoster::Instance) {
        EnemyRoster::Unlist(roster->*list_, gameObject());
    }
    ObjectPool::Current().Despawn(gameObject(), kCollectSeconds);
}

}  // namespace aero
