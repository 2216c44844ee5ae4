#pragma once

#include "game/combat/pickup.h"

namespace aero {

/// The coin pickup that dying enemies drop: collecting it adds one coin to the run and chimes.
/// Coins are listed in the spawner's activeCoins.
class GainCoin : public Pickup {
  public:
    GainCoin() : Pickup(5.f, &EnemyRoster::activeCoins, GameSoundType::coin_collect) {}

  protected:
    void Gain(Alive& collector) override;
};

}  // namespace aero
