/*
 * Keeps the camera over the followed plane and fits its lens to the window. The zoom-out tween
 * only changes the view size; ApplyViewSize turns that into a lens size, on each tween step and
 * again every frame.
 */
#include "game/plane/plane_camera.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "game/plane/plane_controller.h"

namespace aero {

void PlaneCamera::Start() {
    cam = gameObject().GetComponent<VirtualCamera>();
    _viewSize = startOrthoSize;
    ApplyViewSize();
    // Start runs once per scene load, so a later run keeps the size the first zoom-out reached.
    Tweens::Float(this, startOrthoSize, endOrthoSize, cameraZoomOutTime, [this](float size) {
        _viewSize = size;
        ApplyViewSize();
    });
}

float PlaneCamera::LensSizeFor(float viewSize, float screenWidth, float screenHeight) {
    // Landscape and square windows keep the size as it is; a width of zero also returns here,
    // before the division.
    if (screenWidth <= 0.f || screenHeight <= screenWidth) {
        return viewSize;
    }
    // A 1080 × 1920 window with a view size of 22 gives about 39.1, which leaves half the width at
    // 22.
    return viewSize * screenHeight / screenWidth;
}

void PlaneCamera::ApplyViewSize() {
    if (cam == nullptr) {
        return;
    }
    const Vector2 screen = Canvas::ScreenSize();
    cam->lens.orthographicSize = LensSizeFor(_viewSize, screen.x, screen.y);
}

void PlaneCamera::LateUpdate() {
    UpdateCamera();
}

void PlaneCamera::UpdateCamera() {
    // The window may have turned or been resized since the last frame.
    ApplyViewSize();
    const Transform* target = plane.Get();
    if (target == nullptr) {
        return;
    }
    const Vector3 planePosition = target->Position();
    const Vector3 radial = planePosition.Normalized();
    Transform& self = transform();
    self.SetPosition(planePosition + radial * distanceAbove);
    // Forward serves as the up hint because the view runs along the radial, which could not define
    // a roll.
    self.LookAt(planePosition, target->Forward());

    const auto* controller = target->gameObject().GetComponent<PlaneController>();
    const float turned = controller ? controller->totalTurnAngle : 0.f;
    const Vector3 position = self.Position();
    self.RotateAround(position, position.Normalized(), -turned);
}

}  // namespace aero
