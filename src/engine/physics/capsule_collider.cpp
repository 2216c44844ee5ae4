/*
 * Turns a radius, a full height and an axis into a Bullet capsule. Setters only flag a real change
 * through ShapeChanged; BuildShape computes the scaled dimensions, and ShapeRotation supplies the
 * turn onto the chosen axis separately.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_body.h"

namespace aero {

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ != radius) {
        radius_ = radius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ != height) {
        height_ = height;
        ShapeChanged();
    }
}

void CapsuleCollider::SetDirection(Axis direction) {
    if (direction_ != direction) {
        direction_ = direction;
        ShapeChanged();
    }
}

btCollisionShape& CapsuleCollider::BuildShape(detail::ColliderBody& body, Vector3 scale) const {
    const float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    const int axis = static_cast<int>(direction_);
    // The modulo picks the two other axes: for Y (1) these are z (2) and x (0).
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::max(radius_ * across, detail::kMinExtent);
    // Bullet's capsule height is the distance between the cap centres.
    const float between = std::max(height_ * s[axis] - 2.0f * radius, 0.0f);
    return body.shape.emplace<btCapsuleShape>(radius, between);
}

Quaternion CapsuleCollider::ShapeRotation() const {
    // Bullet's capsule lies along y; turn it onto the chosen axis.
    switch (direction_) {
        case Axis::X:
            return Quaternion::FromToRotation(Vector3::Up(), Vector3::Right());
        case Axis::Z:
            return Quaternion::FromToRotation(Vector3::Up(), Vector3::Forward());
        case Axis::Y:
            break;
    }
    return Quaternion::Identity();
}

}  // namespace aero
