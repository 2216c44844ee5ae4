#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace aero {

class ObjectTemplate;

/// The health base of everything that can be destroyed. Projectiles call ReduceHealth and pickups
/// IncreaseHealth without looking at the concrete class.
///
/// The lethal hit starts a dying phase: the fire effect rides on the object, the subclass's death
/// trail routine runs, further hits are ignored, and kExplosionDelay seconds later Explosion (a
/// delayed call named "Explosion") spawns the explosion effect and runs Death. Healing during the
/// phase raises the health but cancels nothing.
class Alive : public Behaviour {
  public:
    static constexpr float kExplosionDelay = 2.75f;

    std::int32_t maxHealth = 100;
    std::int32_t currentHealth = 0;  // 0 means dead; subclasses fill it when a life begins
    float damageMultiplier = 1.f;
    bool isDead = false;                   // set by the lethal hit; cleared when the plane restarts
    const ObjectTemplate* fire = nullptr;  // pooled, attached to the object at the lethal hit
    const ObjectTemplate* explosion = nullptr;  // pooled, left where the object blew up

    /// Ignored while currentHealth ≤ 0. Takes damageMultiplier × damageAmount (halves to even),
    /// never below 0, then runs OnDamageRecieved — after the death steps on the lethal hit.
    virtual void ReduceHealth(int damageAmount);
    /// Only below maxHealth: raises the health, at most to maxHealth, and runs OnHealthIncrease.
    virtual void IncreaseHealth(int increaseAmount);
    /// Run by the delayed call of the lethal hit.
    void Explosion();

  protected:
    /// After every accepted hit, the lethal one included.
    virtual void OnDamageRecieved();
    /// After every heal that changed the health.
    virtual void OnHealthIncrease();
    /// Started on this object at the lethal hit.
    virtual Routine OnDeathTrail();
    /// When the object blows up, right after the explosion effect has been spawned.
    virtual void Death();
};

}  // namespace aero
