#pragma once

#include "engine/camera/lens_settings.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace aero {

/// A camera's pose and lens at one moment: what a virtual camera offers and what blends mix.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    LensSettings lens;

    /// Position lerps, rotation slerps the short way, the lens as LensSettings::Lerp.
    /// t is clamped to [0, 1].
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace aero
