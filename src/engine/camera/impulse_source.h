#pragma once

#include "engine/camera/impulse_shape.h"
#include "engine/core/behaviour.h"

namespace aero {

/// Emits camera shakes. Every impulse reaches the CameraBrain's output wherever the source stands;
/// impulses that overlap add up.
class ImpulseSource : public Behaviour {
  public:
    /// Peak amplitude of the shake along its main axis, in world units.
    float defaultStrength = 1.0f;
    ImpulseShape shape;

    /// Starts a shake of defaultStrength × strengthMultiplier now; works whether or not the source
    /// is enabled.
    void GenerateImpulse(float strengthMultiplier = 1.0f);
};

}  // namespace aero
