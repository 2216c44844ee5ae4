#pragma once

#include <cstdint>

#include "game/combat/pickup.h"

namespace aero {

/// The health heart that a dying enemy may drop: collecting it heals by healthGain (only below
/// full health) and plays its sound; it is used up even when it healed nothing. Hearts are listed
/// in the spawner's activeHearts.
class GainHealth : public Pickup {
  public:
    GainHealth() : Pickup(30.f, &EnemyRoster::activeHearts, GameSoundType::health_collect) {}

    std::int32_t healthGain = 10;

  protected:
    void Gain(Alive& collector) override;
};

}  // namespace aero
