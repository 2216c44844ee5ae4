#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class Transform;
class VirtualCamera;

/// The follow camera: hangs above the player's plane looking straight down at it, counter-turned
/// by the plane's accumulated yaw so that the player sees the plane turn rather than the world
/// spin. Zooms out once, the first time it starts (once per scene load).
///
/// The sizes are half the view across the window's short side: in landscape that is the height,
/// as an orthographic lens takes it, and in portrait the width, so a tall window shows as much of
/// the world across as a wide one shows from top to bottom.
class PlaneCamera : public Behaviour {
  public:
    /// The followed plane's node; set by CameraSwitch when a run starts.
    Ref<Transform> plane;
    /// Height above the plane along the world's radial direction.
    float distanceAbove = 10.f;
    float startOrthoSize = 7.f;
    float endOrthoSize = 22.f;
    /// Seconds the zoom-out from startOrthoSize to endOrthoSize takes.
    float cameraZoomOutTime = 2.f;
    /// The virtual camera of this object; fetched at start.
    VirtualCamera* cam = nullptr;

    /// Places the camera over the plane and sizes its lens for the window; runs every frame after
    /// all other per-frame work.
    void UpdateCamera();
    /// Half the view across the short side, as the zoom-out has brought it.
    float ViewSize() const { return _viewSize; }
    /// The lens's orthographic size (half the height) that shows `viewSize` across the short side
    /// of a `screenWidth` × `screenHeight` window.
    static float LensSizeFor(float viewSize, float screenWidth, float screenHeight);

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void ApplyViewSize();

    float _viewSize = 0.f;
};

}  // namespace aero
