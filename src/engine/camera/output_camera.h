#pragma once

#include "engine/camera/lens_settings.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace aero {

/// What the real camera shows this frame, written by CameraBrain at the end of every frame and
/// read by the renderer.
struct OutputCamera {
    /// False until some virtual camera has been live; until then the other fields are defaults.
    bool hasCamera = false;
    /// Shake included: the pose to draw from.
    Vector3 position;
    Quaternion rotation;
    LensSettings lens;
    /// The world-space shake already added to position; it lies in the view plane.
    Vector3 shakeOffset;
};

}  // namespace aero
