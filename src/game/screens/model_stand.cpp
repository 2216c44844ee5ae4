/*
 * Places a world object where an interface rect appears by turning the rect's canvas position into
 * a point in the camera's view. LateUpdate first matches the turntable's visibility to the area,
 * then asks PoseFor for the position and the world size of a canvas unit there, and derives the
 * scale from them. Without a canvas or a camera the stand keeps its last pose.
 */
#include "game/screens/model_stand.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/output_camera.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace aero {

bool ModelStand::PoseFor(const OutputCamera& camera, Vector2 centre, Vector2 canvasSize,
                         float depth, Pose& pose) {
    if (!camera.hasCamera || canvasSize.x <= 0.f || canvasSize.y <= 0.f) {
        return false;
    }
    const float aspect = canvasSize.x / canvasSize.y;
    // Maps the canvas to -1..1 on both axes: x 480 on a canvas 1920 wide gives -0.5, halfway from
    // the middle to the left edge.
    const Vector2 ndc{centre.x / canvasSize.x * 2.f - 1.f, centre.y / canvasSize.y * 2.f - 1.f};
    // Half the view's height in world units at the stand's depth.
    const float halfHeight =
        camera.lens.orthographic
            ? camera.lens.orthographicSize
            : depth * std::tan(camera.lens.fieldOfView * Mathf::Deg2Rad * 0.5f);
    const Vector3 local{ndc.x * halfHeight * aspect, ndc.y * halfHeight, depth};
    pose.position = camera.position + camera.rotation * local;
    pose.worldPerCanvasUnit = 2.f * halfHeight / canvasSize.y;
    return true;
}

void ModelStand::LateUpdate() {
    const RectTransform* rect = area.Get();
    const bool shown = rect != nullptr && rect->gameObject().ActiveInHierarchy();
    Transform* table = turntable.Get();
    if (table != nullptr && table->gameObject().ActiveSelf() != shown) {
        table->gameObject().SetActive(shown);
    }
    const Canvas* canvas =
        rect != nullptr ? rect->gameObject().GetComponentInParent<Canvas>() : nullptr;
    if (!shown || table == nullptr || canvas == nullptr) {
        return;
    }
    const auto corners = rect->WorldCorners();
    const Vector2 low = corners[0].ToVector2();
    const Vector2 high = corners[2].ToVector2();
    const OutputCamera& camera = CameraBrain::Current().Output();
    Pose pose;
    if (!PoseFor(camera, (low + high) * 0.5f, canvas->RootCanvas().RootRect().Size(), distance,
                 pose)) {
        return;
    }
    // The shorter side decides, so the model fits both ways. If that side spans 2.25 world units,
    // a modelSpan of 4.5 gives scale 0.5.
    const float across = std::min(std::abs(high.x - low.x), std::abs(high.y - low.y));
    const float scale = across * pose.worldPerCanvasUnit / modelSpan;
    // Advances only once a pose is found, so the angle rests while the area is hidden; fmod keeps
    // it below a full turn.
    angle_ = std::fmod(angle_ + degreesPerSecond * Time::DeltaTime(), 360.f);
    transform().SetPositionAndRotation(
        pose.position, camera.rotation * Quaternion::AngleAxis(-tiltDegrees, Vector3::Right()));
    transform().SetLocalScale(Vector3::One() * scale);
    table->SetLocalRotation(Quaternion::AngleAxis(angle_, Vector3::Up()));
}

}  // namespace aero
