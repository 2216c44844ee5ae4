#pragma once

#include "engine/physics/layer_mask.h"

namespace aero {

/// The physics layers of the game, in one place. Colliders go on their object's layer; the
/// object that carries the Alive behaviour must carry the collider too, since projectiles look
/// for health on the collider's own object.
///
/// Who meets whom (trigger pairs): the player's projectiles meet only enemies, the enemies'
/// projectiles only the player, pickups only the player. Ray-cast bullets and missile target
/// searches use the masks below instead.
class GameLayers {
  public:
    static constexpr int kPlayer = 8;
    static constexpr int kEnemy = 9;
    static constexpr int kPlayerProjectile = 10;
    static constexpr int kEnemyProjectile = 11;
    static constexpr int kPickup = 12;

    static constexpr const char* kPlayerName = "Player";
    static constexpr const char* kEnemyName = "Enemy";
    static constexpr const char* kPlayerProjectileName = "PlayerProjectile";
    static constexpr const char* kEnemyProjectileName = "EnemyProjectile";
    static constexpr const char* kPickupName = "Pickup";

    static constexpr LayerMask PlayerMask() { return LayerMask::Of(kPlayer); }
    /// What the player's ray-cast bullets and missile lock search for.
    static constexpr LayerMask EnemyMask() { return LayerMask::Of(kEnemy); }

    /// Names the layers in the current engine and sets its physics world's layer collision
    /// matrix. Run it once per engine, before the game scene is played.
    static void Configure();
};

}  // namespace aero
