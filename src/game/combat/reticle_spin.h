#pragma once

#include "engine/core/behaviour.h"

namespace aero {

/// Keeps a lock-on marker lying flat on the world, whatever its target's bank, and turns it
/// about the world's up there so that it catches the eye. Runs after the target has moved.
class ReticleSpin : public Behaviour {
  public:
    /// Degrees per second.
    float speed = 180.f;

  protected:
    void LateUpdate() override;

  private:
    float angle_ = 0.f;
};

}  // namespace aero
