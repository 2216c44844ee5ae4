/*
 * Update turns the turret and starts LaunchCycle once the target is in range. isShooting links the
 * two: it is set before the routine starts and cleared at its end, so one cycle runs at a time.
 */
#include "game/combat/ground_missile_system.h"

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/diag/log.h"
#include "engine/pool/object_pool.h"
#include "game/combat/alive.h"
#include "game/combat/missile.h"
#include "game/combat/player_target.h"

namespace aero {

void GroundMissileSystem::Start() {
    // Without a player instance, a target set beforehand stays in use.
    if (PlayerTarget* player = PlayerTarget::Instance) {
        target = &player->Health().transform();
    }
}

void GroundMissileSystem::Update() {
    const Transform* aim = target.Get();
    if (aim == nullptr) {
        return;
    }
    if (Vector3::Distance(transform().Position(), aim->Position()) < distanceToShootFrom &&
        !isShooting) {
        isShooting = true;
        StartCoroutine(LaunchCycle());
    }
    if (Transform* turret = launcher.Get()) {
        turret->LookAt(aim->Position(), Vector3::Up());
    }
}

Routine GroundMissileSystem::LaunchCycle() {
    // With no target or template only the launch is skipped; the wait still runs, so the next try
    // comes after missileWaitTime, not in the next frame.
    if (Transform* aim = target.Get(); aim != nullptr && missileTemplate != nullptr) {
        const Transform& muzzle = pivot ? *pivot.Get() : transform();
        GameObject* missile =
            ObjectPool::Current().Spawn(*missileTemplate, muzzle.Position(), muzzle.Rotation());
        if (auto* homing = missile->GetComponent<Missile>()) {
            // Passing false makes Missile::Launch add this missile to TotalMissleCount.
            homing->SetTarget(aim, false, kMissileLifetime, kMissileSpeed, kMissileTurnRate);
        }
        Log::Info("Ground Missile Attack");
    }
    co_await WaitSeconds{missileWaitTime};
    isShooting = false;
}

}  // namespace aero
