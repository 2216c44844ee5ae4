/*
 * Returns its pooled object to the pool kLifetime after each spawn.
 */
#include "combat/self_despawn.h"

#include "platform/core/game_object.h"
#include "platform/pool/object_pool.h"

namespace aero {

void SelfDespawn::OnSpawned() {
    ObjectPool::Current().Despawn(gameObject(), kLifetime);
}

}  // namespace aero
