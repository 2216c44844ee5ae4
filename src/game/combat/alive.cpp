#include "game/combat/alive.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/diag/log.h"
#include "engine/math/mathf.h"
#include "engine/pool/object_pool.h"

namespace aero {

void Alive::ReduceHealth(int damageAmount) {
    // Dead means dead until the plane is started again: a heal in the dying phase or after the
    // death lifts the health above 0 but must not let hits through, or a second death sequence
    // would run (and end whatever run is under way when its explosion comes).
    if (currentHealth <= 0 || isDead) {
        return;
    }
    currentHealth -= Mathf::RoundToInt(damageMultiplier * static_cast<float>(damageAmount));
    if (currentHealth <= 0) {
        currentHealth = 0;
        isDead = true;
        if (fire != nullptr) {
            ObjectPool::Current().Spawn(*fire, transform().Position(), transform().Rotation(),
                                        &transform());
        }
        StartCoroutine(OnDeathTrail());
        Invoke("Explosion", kExplosionDelay, [this] { Explosion(); });
    }
    OnDamageRecieved();
}

void Alive::IncreaseHealth(int increaseAmount) {
    if (currentHealth >= maxHealth) {
        return;
    }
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
    co_await NextFrame();
}

void Alive::Death() {
    Log::Error("The virtual Death() is not ovveriden");
}

}  // namespace aero
