/*
 * Spins its object about the right axis at `speed`, independent of the frame rate.
 */
#include "plane/propeller_spin.h"

#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace aero {

void PropellerSpin::Update() {
    transform().Rotate(Vector3::Right(), speed * Time::DeltaTime());
}

}  // namespace aero
