#include "game/screens/view_projection.h"

#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/output_camera.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/combat/enemy_roster.h"

namespace aero::ViewProjection {

std::optional<Vector2> ToCanvas(const OutputCamera& camera, Vector3 world, Vector2 canvasSize) {
    if (!camera.hasCamera || canvasSize.x <= 0.f || canvasSize.y <= 0.f) {
        return std::nullopt;
    }
    const Vector3 local = Quaternion::Inverse(camera.rotation) * (world - camera.position);
    const float aspect = canvasSize.x / canvasSize.y;
    Vector2 ndc;
    if (camera.lens.orthographic) {
        ndc = {local.x / (camera.lens.orthographicSize * aspect),
               local.y / camera.lens.orthographicSize};
    } else {
        if (local.z <= camera.lens.nearClip) {
            return std::nullopt;
        }
        const float halfHeight = std::tan(camera.lens.fieldOfView * Mathf::Deg2Rad * 0.5f);
        ndc = {local.x / (local.z * halfHeight * aspect), local.y / (local.z * halfHeight)};
    }
    return Vector2{(ndc.x + 1.f) * 0.5f * canvasSize.x, (ndc.y + 1.f) * 0.5f * canvasSize.y};
}

std::vector<Vector2> EnemyPoints(Vector2 canvasSize) {
    std::vector<Vector2> points;
    const EnemyRoster* roster = EnemyRoster::Instance;
    if (roster == nullptr) {
        return points;
    }
    const OutputCamera& camera = CameraBrain::Current().Output();
    for (const Ref<GameObject>& enemy : roster->activeEnemiesList) {
        const GameObject* plane = enemy.Get();
        if (plane == nullptr || !plane->ActiveInHierarchy()) {
            continue;
        }
        if (auto point = ToCanvas(camera, plane->transform().Position(), canvasSize)) {
            points.push_back(*point);
        }
    }
    return points;
}

bool OnCanvas(Vector2 point, Vector2 canvasSize, float margin) {
    return point.x >= margin && point.y >= margin && point.x <= canvasSize.x - margin &&
           point.y <= canvasSize.y - margin;
}

}  // namespace aero::ViewProjection
