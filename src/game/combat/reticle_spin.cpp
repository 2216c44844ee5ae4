#include "game/combat/reticle_spin.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace aero {

void ReticleSpin::LateUpdate() {
    angle_ = std::fmod(angle_ + speed * Time::DeltaTime(), 360.f);
    // The world is a sphere about the origin: up is away from its centre.
    const Vector3 up = transform().Position().Normalized();
    if (up == Vector3::Zero()) {
        return;
    }
    transform().SetRotation(Quaternion::FromToRotation(Vector3::Up(), up) *
                            Quaternion::AngleAxis(angle_, Vector3::Up()));
}

}  // namespace aero
