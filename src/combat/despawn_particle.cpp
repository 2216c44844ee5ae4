/*
 * Plays a particle effect when its pooled object spawns and stops it on despawn; spawning also
 * books the object's return to the pool after despawnTime.
 */
#include "combat/despawn_particle.h"

#include "platform/core/game_object.h"
#include "platform/pool/object_pool.h"
#include "platform/render/particle_system.h"

namespace aero {

void DespawnParticle::OnSpawned() {
    if (ParticleSystem* effect = system.Get()) {
        effect->Play();
    }
    ObjectPool::Current().Despawn(gameObject(), despawnTime);
}

void DespawnParticle::OnDespawned() {
    if (ParticleSystem* effect = system.Get()) {
        effect->Stop();
    }
}

}  // namespace aero
