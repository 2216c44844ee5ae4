#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "game/combat/alive.h"

namespace aero::test {

/// Health that logs every ReduceHealth it is asked for, and counts the hits it accepted.
class HitLog : public Alive {
  public:
    std::vector<int> requested;
    int accepted = 0;

    void ReduceHealth(int damageAmount) override {
        requested.push_back(damageAmount);
        Alive::ReduceHealth(damageAmount);
    }

  protected:
    void OnDamageRecieved() override { ++accepted; }
    Routine OnDeathTrail() override { co_return; }
    void Death() override {}
};

}  // namespace aero::test
