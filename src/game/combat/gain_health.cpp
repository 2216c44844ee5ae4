/*
 * Hands healthGain to the collector, whose IncreaseHealth caps the result at maxHealth.
 */
#include "game/combat/gain_health.h"

#include "game/combat/alive.h"

namespace aero {

void GainHealth::Gain(Alive& collector) {
    collector.IncreaseHealth(healthGain);
}

}  // namespace aero
