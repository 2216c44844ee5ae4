/*
 * Finds a level's goal by bounds check; the pointer dangles once LevelGoals reallocates.
 */
#include "game/director/goal_list.h"

namespace aero {

const Goal* GoalList::ForLevel(int level) const {
    if (level < 1 || static_cast<std::size_t>(level) > LevelGoals.size()) {
        return nullptr;
    }
    return &LevelGoals[static_cast<std::size_t>(level) - 1];
}

}  // namespace aero
