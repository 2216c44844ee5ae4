/*
 * Keeps an object's health and runs its death: the hit that empties it starts the fire and death
 * trail, and Explosion follows after a delay and calls Death. The On... hooks and Death here only
 * log, leaving the real reactions to overriding classes.
 */
#include "combat/alive.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/transform.h"
#include "platform/diag/log.h"
#include "platform/math/mathf.h"
#include "platform/pool/object_pool.h"

namespace aero {

void Alive::ReduceHealth(int damageAmount) {
    if (currentHealth <= 0) {
        return;
    }
    // The scaled damage is rounded to a whole number, so a small hit can cost nothing yet still
    // reach OnDamageRecieved.
    currentHealth -= Mathf::RoundToInt(damageMultiplier * static_cast<float>(damageAmount));
    if (currentHealth <= 0) {
        currentHealth = 0;
        isDead = true;
        // A heal in the dying phase lets a second hit through; the first explosion still
        // stands, and a second one would end the next run or count the kill twice.
        if (!IsInvoking("Explosion")) {
            if (fire != nullptr) {
                ObjectPool::Current().Spawn(*fire, transform().Position(), transform().Rotation(),
                                            &transform());
            }
            StartCoroutine(OnDeathTrail());
            // The name must match the one given to IsInvoking above, or the guard would miss the
            // pending explosion.
            Invoke("Explosion", kExplosionDelay, [this] { Explosion(); });
        }
    }
    // Runs for the fatal hit too, after health has been set to 0.
    OnDamageRecieved();
}

void Alive::IncreaseHealth(int increaseAmount) {
    if (currentHealth >= maxHealth) {
        return;
    }
    // With a maximum of 100, healing 30 at 90 stops at 100.
    currentHealth = std::min(currentHealth + increaseAmount, maxHealth);
    OnHealthIncrease();
}

void Alive::Explosion() {
    if (explosion != nullptr) {
        ObjectPool::Current().Spawn(*explosion, transform().Position(), Quaternion::Identity());
    }
    Death();
}

void Alive::OnDamageRecieved() {
    Log::Warning("The virtual OnDamageRecieved() is not ovveriden");
}

void Alive::OnHealthIncrease() {
    Log::Warning("The virtual OnHealthIncrease() is not ovveriden");
}

Routine Alive::OnDeathTrail() {
    Log::Warning("The virtual OnDeathTrail() is not ovveriden - null return");
    // The co_await is what makes this body a coroutine, able to return a Routine without a return
    // statement.
    co_await NextFrame();
}

void Alive::Death() {
    Log::Error("The virtual Death() is not ovveriden");
}

}  // namespace aero
