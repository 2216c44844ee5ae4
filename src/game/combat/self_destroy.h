#pragma once

#include "engine/core/behaviour.h"

namespace aero {

/// Destroys its (non-pooled) object outright timeToDestroy seconds after the behaviour starts;
/// deactivating the object meanwhile does not cancel it.
class SelfDestroy : public Behaviour {
  public:
    float timeToDestroy = 5.f;

  protected:
    void Start() override;
};

}  // namespace aero
