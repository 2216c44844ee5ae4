#pragma once

#include <array>

#include "desktop/gl/matrix4.h"
#include "engine/math/vector3.h"

namespace aero {

/// The six clip planes of a view-projection matrix, for cheap bounding-sphere culling.
class ViewFrustum {
  public:
    explicit ViewFrustum(const Matrix4& viewProjection);

    /// False only when the sphere lies wholly outside one plane.
    bool Intersects(Vector3 center, float radius) const;

  private:
    struct Plane {
        Vector3 normal;
        float distance;
    };
    std::array<Plane, 6> planes_;
};

}  // namespace aero
