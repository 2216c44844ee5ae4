#pragma once

#include "engine/physics/collider.h"

namespace aero {

/// A capsule about the centre along one local axis: `Height` is its full length, caps included
/// (a height below twice the radius gives a ball). The radius scales with the larger of the other
/// two axes of the object's lossy scale.
class CapsuleCollider : public Collider {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis direction = Axis::Y)
        : radius_(radius), height_(height), direction_(direction) {}

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    Axis Direction() const { return direction_; }
    void SetDirection(Axis direction);

  private:
    btCollisionShape& BuildShape(detail::ColliderBody& body, Vector3 scale) const override;
    Quaternion ShapeRotation() const override;

    float radius_;
    float height_;
    Axis direction_;
};

}  // namespace aero
