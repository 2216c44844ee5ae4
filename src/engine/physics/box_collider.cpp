/*
 * Keeps a box's size and turns it, with the object's scale, into a Bullet box when BuildShape is
 * called.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_body.h"

namespace aero {

void BoxCollider::SetSize(Vector3 size) {
    if (size_ != size) {
        size_ = size;
        ShapeChanged();
    }
}

btCollisionShape& BoxCollider::BuildShape(detail::ColliderBody& body, Vector3 scale) const {
    auto half = [](float size, float s) {
        // Bullet takes half extents, and a mirrored scale must not turn them negative: size 2 at
        // scale -3 gives 3.
        return std::max(std::abs(size * s) * 0.5f, detail::kMinExtent);
    };
    return body.shape.emplace<btBoxShape>(
        btVector3(half(size_.x, scale.x), half(size_.y, scale.y), half(size_.z, scale.z)));
}

}  // namespace aero
