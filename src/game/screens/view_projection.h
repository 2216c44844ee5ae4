#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace aero {

struct OutputCamera;

/// Where the world meets the interface: the drawn camera's view mapped onto a root canvas.
namespace ViewProjection {

/// Where `world` shows on a root canvas of `canvasSize` units (bottom-left origin, y up), as the
/// renderer draws it from `camera`; the point may lie off the canvas. Nothing for a point behind
/// a perspective lens or before any camera has been live.
std::optional<Vector2> ToCanvas(const OutputCamera& camera, Vector3 world, Vector2 canvasSize);

/// Where every enemy plane in play shows this frame (those a perspective lens has behind it left
/// out), from the camera brain's last output.
std::vector<Vector2> EnemyPoints(Vector2 canvasSize);

/// Whether `point` lies on the canvas at least `margin` units inside its edges.
bool OnCanvas(Vector2 point, Vector2 canvasSize, float margin = 0.f);

}  // namespace ViewProjection
}  // namespace aero
