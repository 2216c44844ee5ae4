/*
 * Keeps the run's totals, scores them as xp and announces coin changes.
 */
#include "game/flow/gameloop_data.h"

#include "engine/math/mathf.h"
#include "game/flow/game_events.h"

namespace aero {

std::int32_t GameloopData::xp() const {
    // A 90-second run weighs 90 / 60 + 1 = 2.5, so 10 coins and kills give 25 xp.
    const float weight = (endTime - startTime) / 60.f + 1.f;
    const float count = static_cast<float>(coinCollected + enemyKilled);
    return Mathf::RoundToInt(weight * count);
}

void GameloopData::SetCoins(std::int32_t addValue) {
    coinCollected += addValue;
    if (gameEvents) {
        gameEvents->OnCoinUpdate.Invoke(coinCollected);
    }
}

void GameloopData::ZeroAllValues() {
    coinCollected = 0;
    enemyKilled = 0;
    startTime = 0.f;
    endTime = 0.f;
    // Adding nothing still makes listeners hear the total of 0.
    SetCoins(0);
}

}  // namespace aero
