#pragma once

#include <btBulletCollisionCommon.h>

#include <variant>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace aero::detail {

/// The Bullet side of a collider: its collision object and the shape it owns. Shapes are rebuilt
/// in place when a size or scale changes, so the object's shape pointer stays put.
struct ColliderBody {
    btCollisionObject object;
    std::variant<std::monostate, btSphereShape, btBoxShape, btCapsuleShape> shape;
};

/// Sizes below this are raised to it: Bullet's shapes degenerate at zero (scaled-away pickups).
inline constexpr float kMinExtent = 1e-4f;

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace aero::detail
