/*
 * Runs a pooled heart pickup from spawn to collection. Spawning resets its look, lists it in the
 * roster's activeHearts and books a timed despawn; touching something with an Alive component
 * heals it, plays the fly-in and takes the heart off that list.
 */
#include "combat/gain_health.h"

#include "audio/game_sound.h"
#include "combat/alive.h"
#include "combat/enemy_roster.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/pool/object_pool.h"
#include "platform/tween/tweens.h"

namespace aero {

void GainHealth::OnSpawned() {
    // A heart collected in an earlier life may come back shrunk, or still be flying in.
    Tweens::Kill(transform());
    transform().SetLocalScale(Vector3::One());
    if (EnemyRoster* roster = EnemyRoster::Instance) {
        roster->activeHearts.emplace_back(&gameObject());
    }
    ObjectPool::Current().Despawn(gameObject(), destroyTime);
}

void GainHealth::OnTriggerEnter(Collider& other) {
    Alive* collector = other.gameObject().GetComponent<Alive>();
    if (collector == nullptr) {
        return;
    }
    collector->IncreaseHealth(healthGain);
    // Both tweens last as long as the despawn delay below, so the heart has shrunk to nothing when
    // it leaves.
    Tweens::Move(transform(), collector->transform().Position(), kCollectSeconds);
    Tweens::Scale(transform(), 0.f, kCollectSeconds);
    if (GameSound* sound = GameSound::instance) {
        sound->PlaySound(GameSoundType::health_collect, transform().Position());
    }
    if (EnemyRoster* roster = EnemyRoster::Instance) {
        // Unlisted at the touch, so the roster does not count a heart still flying in.
        EnemyRoster::Unlist(roster->activeHearts, gameObject());
    }
    ObjectPool::Current().Despawn(gameObject(), kCollectSeconds);
}

}  // namespace aero
