/*
 * Sends the engine's CameraBrain an impulse of `defaultStrength` times the multiplier, in this
 * source's shape.
 */
#include "platform/camera/impulse_source.h"

#include "platform/camera/camera_brain.h"
#include "platform/core/engine.h"

namespace aero {

void ImpulseSource::GenerateImpulse(float strengthMultiplier) {
    gameObject().GetEngine().Service<CameraBrain>().GenerateImpulse(
        defaultStrength * strengthMultiplier, shape);
}

}  // namespace aero
