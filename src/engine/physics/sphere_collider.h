#pragma once

#include "engine/physics/collider.h"

namespace aero {

/// A ball of `Radius` about the centre, scaled by the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
  public:
    explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}

    float Radius() const { return radius_; }
    void SetRadius(float radius);

  private:
    btCollisionShape& BuildShape(detail::ColliderBody& body, Vector3 scale) const override;

    float radius_;
};

}  // namespace aero
