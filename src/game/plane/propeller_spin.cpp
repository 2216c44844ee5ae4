/*
 * Scales the turn by frame time, keeping its rate independent of frame rate.
 */
#include "game/plane/propeller_spin.h"

#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace aero {

void PropellerSpin::Update() {
    transform().Rotate(Vector3::Right(), speed * Time::DeltaTime());
}

}  // namespace aero
