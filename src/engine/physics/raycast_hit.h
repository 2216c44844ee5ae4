#pragma once

#include "engine/math/vector3.h"

namespace aero {

class Collider;

/// One ray hit. The collider pointer stays valid until the end of the frame (destroys are
/// deferred).
struct RaycastHit {
    Collider* collider = nullptr;
    /// Where the ray meets the collider's surface, in world space.
    Vector3 point;
    /// Unit surface normal at `point`, facing the ray's origin side.
    Vector3 normal;
    /// From the ray's origin to `point`.
    float distance = 0;
};

}  // namespace aero
