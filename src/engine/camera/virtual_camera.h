#pragma once

#include "engine/camera/camera_state.h"
#include "engine/camera/lens_settings.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace aero {

/// A candidate view. The CameraBrain shows the live one: the highest priority among the active and
/// enabled virtual cameras, the most recently enabled winning ties. Switching is done by
/// activating and deactivating camera objects (or changing priorities); the brain blends.
///
/// The pose is the object's own transform, read at the end of the frame, after every LateUpdate:
/// game code may place the camera object in LateUpdate and be seen in the same frame.
class VirtualCamera : public Behaviour {
  public:
    int priority = 10;
    LensSettings lens;
    /// When set, the camera stands at follow's position + followOffset instead of its own.
    Ref<Transform> follow;
    Vector3 followOffset;
    /// When set, the camera turns to face lookAt's position, keeping world up on top.
    Ref<Transform> lookAt;

    /// The pose and lens this camera offers now; the object's transform is left as it is.
    CameraState State() const;
    /// True while the brain shows this camera (blending towards it counts).
    bool IsLive() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace aero
