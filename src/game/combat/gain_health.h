#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace aero {

class Collider;

/// The health heart that a dying enemy may drop. Any object with health that flies into its
/// trigger is healed by healthGain (only below full health), and the heart flies into it while
/// shrinking, plays its sound and goes back to the pool; it is used up even when it healed
/// nothing. An uncollected heart goes back on its own after destroyTime seconds.
///
/// Pooled: each spawn restores full size, lists the heart in the spawner's activeHearts and starts
/// its lifetime. A collection unlists it; a timed-out heart stays listed until the spawner's
/// clean-up. Every entry of a body with health counts, also one during the fly-in.
class GainHealth : public Behaviour {
  public:
    /// Length of the fly-in and shrink, after which a collected heart goes back to the pool.
    static constexpr float kCollectSeconds = 0.5f;

    float destroyTime = 30.f;  // seconds in play before an uncollected heart goes back
    std::int32_t healthGain = 10;

  protected:
    void OnSpawned() override;
    /// A collider whose object has no health (scenery, a bullet) leaves the heart where it is.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace aero
