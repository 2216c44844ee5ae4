/*
 * Has the engine destroy its game object timeToDestroy after Start, bypassing the pool.
 */
#include "combat/self_destroy.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace aero {

void SelfDestroy::Start() {
    Invoke("SelfDestroy", timeToDestroy,
           [this] { gameObject().GetEngine().Destroy(&gameObject()); });
}

}  // namespace aero
