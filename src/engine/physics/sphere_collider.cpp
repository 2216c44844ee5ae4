/*
 * Supplies the ball shape of a collider and reports a radius change only when the value differs.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_body.h"

namespace aero {

void SphereCollider::SetRadius(float radius) {
    if (radius_ != radius) {
        radius_ = radius;
        ShapeChanged();
    }
}

btCollisionShape& SphereCollider::BuildShape(detail::ColliderBody& body, Vector3 scale) const {
    // Absolute values let mirrored axes count: radius 0.5 under scale (1, -3, 2) gives 1.5.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return body.shape.emplace<btSphereShape>(std::max(radius_ * largest, detail::kMinExtent));
}

}  // namespace aero
