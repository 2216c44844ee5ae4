/*
 * Schedules the destruction in Start, so timeToDestroy must be set before then.
 */
#include "game/combat/self_destroy.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace aero {

void SelfDestroy::Start() {
    Invoke("SelfDestroy", timeToDestroy,
           [this] { gameObject().GetEngine().Destroy(&gameObject()); });
}

}  // namespace aero
