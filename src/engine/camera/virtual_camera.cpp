/*
 * Works out the view a camera offers and tells the engine's CameraBrain service when the camera is
 * enabled or disabled. State builds its answer in a copy and never writes to the transform.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"

namespace aero {

CameraState VirtualCamera::State() const {
    CameraState state{transform().Position(), transform().Rotation(), lens};
    if (Transform* target = follow.Get()) {
        state.position = target->Position() + followOffset;
    }
    // Comes after follow, because the direction must be measured from the followed position, not
    // the object's own.
    if (Transform* target = lookAt.Get()) {
        Vector3 towards = target->Position() - state.position;
        // Standing on the target leaves no direction to face; keep the own rotation.
        if (towards.SqrMagnitude() > 1e-12f) {
            state.rotation = Quaternion::LookRotation(towards, Vector3::Up());
        }
    }
    return state;
}

bool VirtualCamera::IsLive() const {
    return gameObject().GetEngine().Service<CameraBrain>().LiveCamera() == this;
}

void VirtualCamera::OnEnable() {
    gameObject().GetEngine().Service<CameraBrain>().CameraEnabled(*this);
}

void VirtualCamera::OnDisable() {
    gameObject().GetEngine().Service<CameraBrain>().CameraDisabled(*this);
}

}  // namespace aero
