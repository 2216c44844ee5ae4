#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/combat/enemy_roster.h"
#include "game/sound/game_sound_type.h"

namespace aero {

class Alive;
class Collider;

/// What the coin and the heart have in common. Any object with health that flies into the
/// pickup's trigger collects it: the pickup gives its gain, flies into the collector while
/// shrinking, plays its sound and goes back to the pool. An uncollected pickup goes back on its
/// own after destroyTime seconds.
///
/// Pooled: each spawn restores full size, lists the pickup in its list of the spawner's books and
/// starts its lifetime. A collection unlists it; a timed-out one stays listed until the spawner's
/// clean-up. Every entry of a body with health counts, also one during the fly-in.
class Pickup : public Behaviour {
  public:
    /// Length of the fly-in and shrink, after which a collected pickup goes back to the pool.
    static constexpr float kCollectSeconds = 0.5f;

    float destroyTime;  // seconds in play before an uncollected pickup goes back

  protected:
    using RosterList = std::vector<Ref<GameObject>> EnemyRoster::*;

    Pickup(float lifetime, RosterList list, GameSoundType collectSound)
        : destroyTime(lifetime), list_(list), collectSound_(collectSound) {}

    void OnSpawned() override;
    /// A collider whose object has no health (scenery, a bullet) leaves the pickup where it is.
    void OnTriggerEnter(Collider& other) override;
    /// What collecting gives, before the fly-in starts.
    virtual void Gain(Alive& collector) = 0;

  private:
    RosterList list_;
    GameSoundType collectSound_;
};

}  // namespace aero
