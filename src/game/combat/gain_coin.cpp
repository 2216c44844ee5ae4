#include "game/combat/gain_coin.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/tweens.h"
#include "game/combat/alive.h"
#include "game/combat/enemy_roster.h"
#include "game/flow/gameloop_data.h"
#include "game/sound/game_sound.h"

namespace aero {

void GainCoin::OnSpawned() {
    // A coin collected in an earlier life may come back shrunk, or still be flying in.
    Tweens::Kill(transform());
    transform().SetLocalScale(Vector3::One());
    if (EnemyRoster* roster = EnemyRoster::Instance) {
        roster->activeCoins.emplace_back(&gameObject());
    }
    ObjectPool::Current().Despawn(gameObject(), destroyTime);
}

void GainCoin::OnTriggerEnter(Collider& other) {
    const Alive* collector = other.gameObject().GetComponent<Alive>();
    if (collector == nullptr) {
        return;
    }
    EnemyRoster* roster = EnemyRoster::Instance;
    if (roster != nullptr && roster->gameloopData != nullptr) {
        roster->gameloopData->SetCoins(1);
    }
    Tweens::Move(transform(), collector->transform().Position(), kCollectSeconds);
    Tweens::Scale(transform(), 0.f, kCollectSeconds);
    if (GameSound* sound = GameSound::instance) {
        sound->PlaySound(GameSoundType::coin_collect, transform().Position());
    }
    if (roster != nullptr) {
        EnemyRoster::Unlist(roster->activeCoins, gameObject());
    }
    ObjectPool::Current().Despawn(gameObject(), kCollectSeconds);
}

}  // namespace aero
