#pragma once

#include "assets/models/model_names.h"

namespace aero {

class ObjectTemplate;

/// The bullet and missile templates of the game scene, made on first use and kept for the
/// program's life (the pool knows its instances by template). Each root is named after its model,
/// by which the renderer attaches the mesh; the names are stable.
///
/// - PlayerBullet: a RaycastBullet on the flight sphere that sweeps for enemies; no collider.
/// - EnemyBullet: a Bullet with a trigger that meets only the player.
/// - PlayerMissile / EnemyMissile: a Missile on a rigid body with a trigger that meets only enemies
///   / only the player. Ground launchers fire EnemyMissile.
/// Layers are those of GameLayers; GameLayers::Configure must have run in the engine.
class ProjectileTemplates {
  public:
    static constexpr const char* kPlayerBulletModel = ModelNames::kPlayerBulletModel;
    static constexpr const char* kEnemyBulletModel = ModelNames::kEnemyBulletModel;
    static constexpr const char* kPlayerMissileModel = ModelNames::kPlayerMissileModel;
    static constexpr const char* kEnemyMissileModel = ModelNames::kEnemyMissileModel;

    /// Planes top out near 31 units per second; bullets must clearly outrun them.
    static constexpr float kPlayerBulletSpeed = 80.f;
    /// Slower than the player's: a Bullet's straight stretch rises off the sphere, and a slower
    /// one reaches a given range with more of its bend and less of that rise.
    static constexpr float kEnemyBulletSpeed = 60.f;
    static constexpr float kBulletTriggerRadius = 0.5f;
    static constexpr float kMissileTriggerRadius = 0.8f;

    static const ObjectTemplate& PlayerBullet();
    static const ObjectTemplate& EnemyBullet();
    static const ObjectTemplate& PlayerMissile();
    static const ObjectTemplate& EnemyMissile();
};

}  // namespace aero
