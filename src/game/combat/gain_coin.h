#pragma once

#include "engine/core/behaviour.h"

namespace aero {

class Collider;

/// The coin pickup that dying enemies drop. Any object with health that flies into its trigger
/// adds one coin to the run, and the coin flies into it while shrinking, chimes and goes back to
/// the pool; an uncollected coin goes back on its own after destroyTime seconds.
///
/// Pooled: each spawn restores full size, lists the coin in the spawner's activeCoins and starts
/// its lifetime. A collection unlists it; a timed-out coin stays listed until the spawner's
/// clean-up. Every entry of a body with health counts, also one during the fly-in.
class GainCoin : public Behaviour {
  public:
    /// Length of the fly-in and shrink, after which a collected coin goes back to the pool.
    static constexpr float kCollectSeconds = 0.5f;

    float destroyTime = 5.f;  // seconds in play before an uncollected coin goes back

  protected:
    void OnSpawned() override;
    /// A collider whose object has no health (scenery, a bullet) leaves the coin where it is.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace aero
