/*
 * Copies the camera brain's output pose to this object in LateUpdate, and leaves it in place while
 * the output has no camera.
 */
#include "platform/camera/camera_output_follower.h"

#include "platform/camera/camera_brain.h"
#include "platform/core/transform.h"

namespace aero {

void CameraOutputFollower::LateUpdate() {
    const OutputCamera& view = CameraBrain::Current().Output();
    if (view.hasCamera) {
        transform().SetPositionAndRotation(view.position, view.rotation);
    }
}

}  // namespace aero
