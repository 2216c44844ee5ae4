/*
 * Copies the brain's latest output pose, shake included, to its own transform once a camera has
 * been live.
 */
#include "engine/camera/camera_output_follower.h"

#include "engine/camera/camera_brain.h"
#include "engine/core/transform.h"

namespace aero {

void CameraOutputFollower::LateUpdate() {
    const OutputCamera& view = CameraBrain::Current().Output();
    if (view.hasCamera) {
        transform().SetPositionAndRotation(view.position, view.rotation);
    }
}

}  // namespace aero
