#include "scenes/config/game_layers.h"

#include <array>

#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"

namespace aero {

void GameLayers::Configure() {
    Layers::SetLayerName(kPlayer, kPlayerName);
    Layers::SetLayerName(kEnemy, kEnemyName);
    Layers::SetLayerName(kPlayerProjectile, kPlayerProjectileName);
    Layers::SetLayerName(kEnemyProjectile, kEnemyProjectileName);
    Layers::SetLayerName(kPickup, kPickupName);

    PhysicsWorld& world = PhysicsWorld::Current();
    // Every game layer starts out meeting nothing, so that each pair below is a deliberate rule
    // and nothing else costs the broadphase a pair.
    constexpr std::array kGameLayers{kPlayer, kEnemy, kPlayerProjectile, kEnemyProjectile, kPickup};
    for (int layer : kGameLayers) {
        for (int other = 0; other < 32; ++other) {
            world.SetLayerCollision(layer, other, false);
        }
    }
    world.SetLayerCollision(kPlayerProjectile, kEnemy, true);
    world.SetLayerCollision(kEnemyProjectile, kPlayer, true);
    world.SetLayerCollision(kPickup, kPlayer, true);
}

}  // namespace aero
