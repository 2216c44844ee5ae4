#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/event_types.h"

namespace aero {

/// The shared event channel: one instance for the whole game (an engine asset), outliving scene
/// loads, through which behaviours announce and hear game-wide happenings.
class GameEvents {
  public:
    IntEvent OnCoinUpdate;       // the run's new coin total
    PlainEvent OnMissileShoot;   // a missile launch was committed
    IntIntEvent OnPlayerDamage;  // the player's maximum health, then current health after the hit
    IntEvent OnHealthIncrease;   // the player's current health after a heal
    GameStateEvent OnGameStateChange;  // the new state; never None
    PlainEvent OnEnemyDeath;
    PlainEvent OnAnimateCoins;
    PlainEvent OnAnimateXp;
    PlainEvent OnAnimateGems;
    PlainEvent OnUserShopSuccess;

    /// Receives every invocation: the event's name and its arguments, each already JSON-encoded.
    using TraceSink =
        std::function<void(std::string_view event, const std::vector<std::string>& args)>;
    void SetTraceSink(TraceSink sink);
};

}  // namespace aero
