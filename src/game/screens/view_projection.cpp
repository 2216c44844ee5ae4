/*
 * Maps world points to canvas units. A Projector works out the inverse rotation, aspect and lens
 * slope once, then takes each point into camera space, on to a −1 to 1 range and finally to the
 * canvas. ToCanvas builds one for a single point, while EnemyPoints shares one across the roster.
 */
#include "game/screens/view_projection.h"

#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/output_camera.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/combat/enemy_roster.h"

namespace aero::ViewProjection {

namespace {

/// One camera's view onto one canvas, with what every point shares worked out once: a crowded
/// sky asks for dozens of points a frame.
class Projector {
  public:
    Projector(const OutputCamera& camera, Vector2 canvasSize)
        : camera_(camera),
          size_(canvasSize),
          live_(camera.hasCamera && canvasSize.x > 0.f && canvasSize.y > 0.f) {
        // Without a camera, or with an empty canvas, nothing is prepared and each call returns
        // nothing; this also keeps the aspect from dividing by a zero height.
        if (live_) {
            inverse_ = Quaternion::Inverse(camera.rotation);
            aspect_ = canvasSize.x / canvasSize.y;
            if (!camera.lens.orthographic) {
                // Half the visible height at one unit of depth: a 90° field of view gives tan 45°
                // = 1.
                halfHeight_ = std::tan(camera.lens.fieldOfView * Mathf::Deg2Rad * 0.5f);
            }
        }
    }

    std::optional<Vector2> operator()(Vector3 world) const {
        if (!live_) {
            return std::nullopt;
        }
        const Vector3 local = inverse_ * (world - camera_.position);
        Vector2 ndc;
        if (camera_.lens.orthographic) {
            ndc = {local.x / (camera_.lens.orthographicSize * aspect_),
                   local.y / camera_.lens.orthographicSize};
        } else {
            // With a positive near clip this also keeps z in the division below above zero; a
            // negative z would mirror the point.
            if (local.z <= camera_.lens.nearClip) {
                return std::nullopt;
            }
            ndc = {local.x / (local.z * halfHeight_ * aspect_), local.y / (local.z * halfHeight_)};
        }
        // On a 200 × 100 canvas with a 90° lens, local (10, 5, 10) gives ndc (0.5, 0.5) and lands
        // at (150, 75).
        return Vector2{(ndc.x + 1.f) * 0.5f * size_.x, (ndc.y + 1.f) * 0.5f * size_.y};
    }

  private:
    // Held by reference, so the camera output has to outlive the projector.
    const OutputCamera& camera_;
    Vector2 size_;
    bool live_;
    Quaternion inverse_;
    float aspect_ = 1.f;
    float halfHeight_ = 1.f;
};

}  // namespace

std::optional<Vector2> ToCanvas(const OutputCamera& camera, Vector3 world, Vector2 canvasSize) {
    return Projector(camera, canvasSize)(world);
}

std::vector<Vector2> EnemyPoints(Vector2 canvasSize) {
    std::vector<Vector2> points;
    const EnemyRoster* roster = EnemyRoster::Instance;
    if (roster == nullptr) {
        return points;
    }
    const Projector project(CameraBrain::Current().Output(), canvasSize);
    points.reserve(roster->activeEnemiesList.size());
    for (const Ref<GameObject>& enemy : roster->activeEnemiesList) {
        const GameObject* plane = enemy.Get();
        // Destroyed and inactive planes are skipped, so positions in the result do not match
        // positions in the roster.
        if (plane == nullptr || !plane->ActiveInHierarchy()) {
            continue;
        }
        if (auto point = project(plane->transform().Position())) {
            points.push_back(*point);
        }
    }
    return points;
}

bool OnCanvas(Vector2 point, Vector2 canvasSize, float margin) {
    // The limits are inclusive: on a width of 200 with margin 10, x passes from 10 to 190. A
    // margin over half a side admits no point.
    return point.x >= margin && point.y >= margin && point.x <= canvasSize.x - margin &&
           point.y <= canvasSize.y - margin;
}

}  // namespace aero::ViewProjection
