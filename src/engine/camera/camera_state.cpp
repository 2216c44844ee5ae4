/*
 * Mixes position, rotation and lens separately, using the same t for each.
 */
#include "engine/camera/camera_state.h"

namespace aero {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            LensSettings::Lerp(a.lens, b.lens, t)};
}

}  // namespace aero
