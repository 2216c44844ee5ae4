#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/flow/single_instance.h"

namespace aero {

class GameloopData;

/// The enemy spawner's books that enemy planes and pickups keep themselves: what is in play, the
/// planes alive and the kills of the run. EnemyManager derives from it (or holds one) and makes it
/// Instance when it wakes, clearing it again when destroyed, so that the combat entities need not
/// know the director. With no Instance, planes and pickups keep no books.
class EnemyRoster {
  public:
    static inline SingleInstance<EnemyRoster> Instance;

    GameloopData* gameloopData = nullptr;  // the run record; receives the kill count and coins
    std::vector<Ref<GameObject>>
        activeEnemiesList;                     // planes add themselves at spawn, leave at death
    std::vector<Ref<GameObject>> activeCoins;  // listed at spawn, unlisted when collected
    std::vector<Ref<GameObject>> activeHearts;
    std::int32_t EnemyCount = 0;  // +1 at each plane's spawn, -1 at each plane's death
    std::int32_t enemyKilled = 0;

    std::int32_t EnemyKilled() const { return enemyKilled; }
    /// Sets the kill counter and copies it into the run record.
    void SetEnemyKilled(std::int32_t value);

    /// Takes the first entry for `object` out of `list`; false when it was not listed.
    static bool Unlist(std::vector<Ref<GameObject>>& list, const GameObject& object);
};

}  // namespace aero
