#pragma once

#include "engine/core/behaviour.h"

namespace aero {

/// Returns its pooled object to the pool a fixed time after each spawn.
class SelfDespawn : public Behaviour {
  public:
    static constexpr float kLifetime = 7.f;

  protected:
    void OnSpawned() override;
};

}  // namespace aero
