/*
 * Fires two bullets per gun cycle, by default 10 to the left and 10 to the right, then starts the
 * next cycle.
 */
#include "game/combat/ai_boss_plane_controller.h"

#include "engine/core/transform.h"

namespace aero {

Routine AIBossPlaneController::Shoot() {
    co_await shootWaitTime;
    for (const float side : {-1.f, 1.f}) {
        if (CanFire()) {
            FireBullet(transform().Position() + transform().Right() * shootPivotOffset * side);
        }
    }
    StartCoroutine(Shoot());
}

}  // namespace aero
