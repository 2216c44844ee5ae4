#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace aero {

class Collider;

/// A gun bullet that hits by touching. It flies along its nose while its path bends round the
/// world origin at a fixed rate, and damages the first object with health whose collider enters
/// its trigger. Friend and foe are told apart only by the layers of the template and the target.
///
/// Pooled: it asks to go back destroyTime seconds after each spawn, or goes back at once on a hit.
class Bullet : public Behaviour {
  public:
    /// The path's bend round the world origin, whatever the speed.
    static constexpr float kBendDegreesPerSecond = 10.f;

    float bulletSpeed = 20.f;  // along the nose, units per second
    float destroyTime = 3.f;   // seconds from spawn to the pool
    std::int32_t damageAmount = 10;

  protected:
    void OnSpawned() override;
    void Update() override;
    /// A collider without health (scenery, a pickup) lets the bullet fly on.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace aero
