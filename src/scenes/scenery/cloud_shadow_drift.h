#pragma once

#include <vector>

#include "assets/seascape/cloud_shadows.h"
#include "engine/core/behaviour.h"

namespace aero {

/// Moves its object's children, child i being shadows[i], round windAxis on the game clock. Each
/// frame places them from the total drift time rather than stepping, so they never creep off the
/// sphere.
class CloudShadowDrift : public Behaviour {
  public:
    std::vector<CloudShadows::Shadow> shadows;
    Vector3 windAxis = Vector3::Up();

    double Elapsed() const { return elapsed_; }

  protected:
    void Update() override;

  private:
    double elapsed_ = 0.0;
};

}  // namespace aero
