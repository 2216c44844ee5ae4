/*
 * Computes a goal's score: 5 kills in 60 seconds give about 8.33.
 */
#include "game/director/goal.h"

namespace aero {

float Goal::finalScore() const {
    return static_cast<float>(numberOfEnemiesToKill * 100) / expectedTime;
}

}  // namespace aero
