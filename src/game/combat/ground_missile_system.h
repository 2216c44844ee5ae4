#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace aero {

class ObjectTemplate;
class Transform;

/// A fixed missile launcher on the ground. Its turret follows the player's plane at all times;
/// while the plane is within range it launches a homing missile at it at once and then one every
/// missileWaitTime seconds. It works whenever it is active, whatever the game state, and knows
/// nothing of the spawner. Its missiles count as enemy missiles, but it does not look at that
/// count.
///
/// Idle ⇄ launch cycle: a plane coming into range starts a cycle in the same frame; the cycle
/// launches, waits missileWaitTime and ends, and the next frame starts another if the plane is
/// still in range. Leaving range does not cut a cycle short.
class GroundMissileSystem : public Behaviour {
  public:
    /// What every launch gives the missile, whatever its template holds.
    static constexpr int kMissileLifetime = 60;
    static constexpr float kMissileSpeed = 55.f;
    static constexpr float kMissileTurnRate = 130.f;  // degrees per second

    Ref<Transform> launcher;  // the part of the model that turns to face the target
    Ref<Transform> target;    // replaced by the player's plane when the launcher starts
    Ref<Transform> pivot;     // muzzle: missiles leave from its position with its rotation
    const ObjectTemplate* missileTemplate = nullptr;
    float distanceToShootFrom = 0.f;  // firing range; 0 never fires
    float missileWaitTime = 2.f;      // pause after each launch
    bool isShooting = false;          // while a launch cycle runs

  protected:
    void Start() override;
    void Update() override;

  private:
    Routine LaunchCycle();
};

}  // namespace aero
