#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class ParticleSystem;

/// Gives a pooled effect its timed end: each spawn plays `system` and asks the pool to take the
/// object back despawnTime seconds later; the despawn stops it.
class DespawnParticle : public Behaviour {
  public:
    Ref<ParticleSystem> system;
    float despawnTime = 3.f;  // seconds from spawn to the pool

  protected:
    void OnSpawned() override;
    void OnDespawned() override;
};

}  // namespace aero
