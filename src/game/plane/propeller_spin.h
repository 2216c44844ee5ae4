#pragma once

#include "engine/core/behaviour.h"

namespace aero {

/// Turns a propeller about its own x axis, so the propeller node's x axis must run along the nose.
class PropellerSpin : public Behaviour {
  public:
    /// Degrees per second.
    float speed = 45.f;

  protected:
    void Update() override;
};

}  // namespace aero
