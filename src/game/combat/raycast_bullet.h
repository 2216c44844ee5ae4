#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace aero {

class PhysicsWorld;

/// A gun bullet that flies on the flight sphere (radius worldRadius + flyHeight about the world
/// origin), veering right at a fixed rate, and hits by sweeping: each frame one ray over the
/// stretch just travelled, so it cannot pass through a thin target between two frames. It carries
/// no collider; only enemyLayerToDetect decides what it can hit.
///
/// Pooled: each spawn copies the flight sphere from the player's plane and asks to go back after
/// destroyTime seconds; a hit on an object with health sends it back at once.
class RaycastBullet : public Behaviour {
  public:
    /// Heading change to the right, whatever the speed.
    static constexpr float kVeerDegreesPerSecond = 10.f;

    float bulletSpeed = 20.f;  // along the nose, units per second
    float destroyTime = 3.f;   // seconds from spawn to the pool
    std::int32_t damageAmount = 10;
    LayerMask enemyLayerToDetect;
    float worldRadius = 0.f;  // copied from the player's plane at each spawn
    float flyHeight = 0.f;    // copied from the player's plane at each spawn
    Vector3 previousPos;      // where this frame's step began
    /// The latest ray test; cleared before each, and its collider is valid only for that frame.
    RaycastHit hitInfo;

  protected:
    void Awake() override;
    void OnSpawned() override;
    void Update() override;

  private:
    PhysicsWorld* world_ = nullptr;  // its engine's, which outlives it
};

}  // namespace aero
