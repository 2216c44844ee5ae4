#pragma once

#include <vector>

#include "game/director/goal.h"

namespace aero {

/// The goals of every level, in order: level n plays LevelGoals[n − 1]. A shared data asset that
/// keeps its contents across scene reloads.
class GoalList {
  public:
    std::vector<Goal> LevelGoals;

    /// The goal of a 1-based level; null when the list holds no goal for it.
    const Goal* ForLevel(int level) const;
};

}  // namespace aero
