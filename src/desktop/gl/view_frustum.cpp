#include "desktop/gl/view_frustum.h"

#include <cmath>

namespace aero {

ViewFrustum::ViewFrustum(const Matrix4& vp) {
    // Each plane is the w row plus or minus one of the x, y, z rows of the clip transform.
    for (int i = 0; i < 6; ++i) {
        const int axis = i / 2;
        const float sign = (i % 2 == 0) ? 1.f : -1.f;
        const Vector3 n{vp.At(3, 0) + sign * vp.At(axis, 0), vp.At(3, 1) + sign * vp.At(axis, 1),
                        vp.At(3, 2) + sign * vp.At(axis, 2)};
        const float d = vp.At(3, 3) + sign * vp.At(axis, 3);
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        planes_[i] = {Vector3{n.x / length, n.y / length, n.z / length}, d / length};
    }
}

bool ViewFrustum::Intersects(Vector3 c, float radius) const {
    for (const Plane& p : planes_) {
        if (p.normal.x * c.x + p.normal.y * c.y + p.normal.z * c.z + p.distance < -radius) {
            return false;
        }
    }
    return true;
}

}  // namespace aero
