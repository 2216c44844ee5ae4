#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace aero {

class RectTransform;
class Transform;
struct OutputCamera;

/// The stand on which a screen shows a plane's model: a world object that keeps itself in front
/// of the drawn camera, just where an interface rect (`area`) lies on the screen, sized to fill
/// it, so the model shows beside the panel whatever the window's shape. The models go under
/// `turntable`, which turns slowly and is shown only while `area` is.
///
/// Runs in LateUpdate from the camera brain's output of the frame before, which is what the
/// screen showed last.
class ModelStand : public Behaviour {
  public:
    Ref<RectTransform> area;
    Ref<Transform> turntable;
    /// From the lens to the stand, world units: near enough to sit before the scenery, well
    /// inside the fog.
    float distance = 4.f;
    /// World units a model takes across at scale 1, turning: a plane is 3.6 across the wings.
    float modelSpan = 4.5f;
    float degreesPerSecond = 24.f;
    /// The model's top leans towards the viewer by this much, so its wings read as wings.
    float tiltDegrees = 18.f;

    struct Pose {
        Vector3 position;
        /// World units per canvas unit at the stand's depth.
        float worldPerCanvasUnit = 0.f;
    };
    /// Where on the ray through the canvas point `centre` (canvas units, bottom-left origin) the
    /// stand goes, `depth` units before the lens, on a canvas of `canvasSize`; nothing before any
    /// camera has been live.
    static bool PoseFor(const OutputCamera& camera, Vector2 centre, Vector2 canvasSize, float depth,
                        Pose& pose);

    /// The turntable's angle about the model's up axis, degrees.
    float Angle() const { return angle_; }

  protected:
    void LateUpdate() override;

  private:
    float angle_ = 0.f;
};

}  // namespace aero
