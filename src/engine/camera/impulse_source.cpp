/*
 * Scales the strength and passes it with the shape to its own engine's brain, which runs the
 * shake.
 */
#include "engine/camera/impulse_source.h"

#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"

namespace aero {

void ImpulseSource::GenerateImpulse(float strengthMultiplier) {
    gameObject().GetEngine().Service<CameraBrain>().GenerateImpulse(
        defaultStrength * strengthMultiplier, shape);
}

}  // namespace aero
