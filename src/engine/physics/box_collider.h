#pragma once

#include "engine/physics/collider.h"

namespace aero {

/// A box of full edge lengths `Size` about the centre, in the object's rotated and scaled frame.
class BoxCollider : public Collider {
  public:
    explicit BoxCollider(Vector3 size = Vector3::One()) : size_(size) {}

    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);

  private:
    btCollisionShape& BuildShape(detail::ColliderBody& body, Vector3 scale) const override;

    Vector3 size_;
};

}  // namespace aero
