#include "scenes/enemy_spawner.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/director/enemy_manager.h"
#include "scenes/templates/enemy_templates.h"

namespace aero {

EnemyManager* BuildEnemyManager(GameEvents& events, GameloopData& run) {
    // The spawner subscribes when it becomes enabled, so it must not wake before it is wired.
    Engine::ConstructionScope scope(Engine::Current());
    auto* spawner = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    spawner->gameEvents = &events;
    spawner->gameloopData = &run;
    spawner->AIPlaneTemplate = &EnemyTemplates::Fighter();
    spawner->AIBossPlaneTemplate = &EnemyTemplates::Boss();
    return spawner;
}

}  // namespace aero
