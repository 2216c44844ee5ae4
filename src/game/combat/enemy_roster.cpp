/*
 * Mirrors the kill counter into the run record and removes list entries by object id.
 */
#include "game/combat/enemy_roster.h"

#include <algorithm>

#include "game/flow/gameloop_data.h"

namespace aero {

void EnemyRoster::SetEnemyKilled(std::int32_t value) {
    enemyKilled = value;
    if (gameloopData != nullptr) {
        gameloopData->enemyKilled = value;
    }
}

bool EnemyRoster::Unlist(std::vector<Ref<GameObject>>& list, const GameObject& object) {
    // Matches on ids alone; when an object is listed twice, one call takes out just the first
    // entry.
    const auto found = std::find_if(list.begin(), list.end(), [&](const Ref<GameObject>& entry) {
        return entry.Id() == object.Id();
    });
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

}  // namespace aero
