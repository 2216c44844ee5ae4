/*
 * Plays and stops the particle effect from the pool's spawn and despawn calls.
 */
#include "game/combat/despawn_particle.h"

#include "engine/core/game_object.h"
#include "engine/pool/object_pool.h"
#include "engine/render/particle_system.h"

namespace aero {

void DespawnParticle::OnSpawned() {
    if (ParticleSystem* effect = system.Get()) {
        effect->Play();
    }
    // Requested even when system is empty, so the object still goes back.
    ObjectPool::Current().Despawn(gameObject(), despawnTime);
}

void DespawnParticle::OnDespawned() {
    if (ParticleSystem* effect = system.Get()) {
        effect->Stop();
    }
}

}  // namespace aero
