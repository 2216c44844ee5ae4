/*
 * Books the object's return to the pool anew at each spawn.
 */
#include "game/combat/self_despawn.h"

#include "engine/core/game_object.h"
#include "engine/pool/object_pool.h"

namespace aero {

void SelfDespawn::OnSpawned() {
    ObjectPool::Current().Despawn(gameObject(), kLifetime);
}

}  // namespace aero
