#pragma once

#include <cstdint>

namespace aero {

class GameEvents;

/// The record of the current run. A shared data asset: its values live in memory only and are
/// zeroed on every return to the main menu.
class GameloopData {
  public:
    std::int32_t coinCollected = 0;  // written only through SetCoins and ZeroAllValues
    std::int32_t enemyKilled = 0;    // mirrored by the enemy spawner
    float startTime = 0.f;
    float endTime = 0.f;
    GameEvents* gameEvents = nullptr;

    /// ((end − start) ÷ 60 + 1) × (coins + kills), in single precision, halves to even: one minute
    /// of play doubles the weight of every coin and kill.
    std::int32_t xp() const;
    float timeSpent() const { return endTime - startTime; }

    /// Adds `addValue` (it does not replace) and announces the new total, even when unchanged.
    void SetCoins(std::int32_t addValue);
    void ZeroAllValues();
};

}  // namespace aero
