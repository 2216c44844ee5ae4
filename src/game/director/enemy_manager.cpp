#include "game/director/enemy_manager.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/diag/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/pool/object_pool.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "game/flow/game_events.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"

namespace aero {

void EnemyManager::Awake() {
    Instance.Claim(*this);
    EnemyRoster::Instance.Claim(*this, *this);
}

void EnemyManager::OnEnable() {
    isSpawning = false;
    gameEvents->OnGameStateChange.AddListener(this, &EnemyManager::HandleOnGameStateChange);
    gameEvents->OnEnemyDeath.AddListener(this, &EnemyManager::SpawnNewEnemies);
}

void EnemyManager::OnDisable() {
    StopAllCoroutines();
    gameEvents->OnGameStateChange.RemoveListener(this, &EnemyManager::HandleOnGameStateChange);
    gameEvents->OnEnemyDeath.RemoveListener(this, &EnemyManager::SpawnNewEnemies);
}

void EnemyManager::OnDestroy() {
    Instance.Release(*this);
    EnemyRoster::Instance.Release(*this);
}

void EnemyManager::HandleOnGameStateChange(GameStates state) {
    switch (state) {
        case GameStates::MainMenu:
            isSpawning = false;
            SetEnemyKilled(0);
            EnemyCount = 0;
            break;
        case GameStates::GameStarted:
            startTime = Time::Now();
            if (const GameManager* manager = GameManager::Instance) {
                if (PlaneController* plane = manager->activePlaneController.Get()) {
                    player = &plane->transform();
                }
            }
            StartCoroutine(Spawn(newSpawnAmount));
            StartCoroutine(Pacing(1, 1.f));
            break;
        case GameStates::GameEnded:
            StopAllCoroutines();
            ReturnAll(activeEnemiesList);
            ReturnAll(activeCoins);
            ReturnAll(activeHearts);
            // The field is empty now. A run started straight from the end screen (no menu in
            // between) would otherwise count the cleared planes as still in play and never
            // send another wave.
            EnemyCount = 0;
            break;
        case GameStates::None:
            break;
    }
}

void EnemyManager::SpawnNewEnemies() {
    if (EnemyCount <= kFewEnemiesLeft && !isSpawning) {
        StartCoroutine(Spawn(newSpawnAmount));
    }
}

Routine EnemyManager::Spawn(std::int32_t amount) {
    isSpawning = true;
    for (std::int32_t i = 0; i < amount; ++i) {
        SpawnAroundPlayer(*AIPlaneTemplate);
    }
    if (Time::Now() - startTime > static_cast<float>(aiBossSpawnTime)) {
        SpawnAroundPlayer(*AIBossPlaneTemplate);
        Log::Info(kBossLogLine);
    }
    co_await WaitSeconds{timeBetweenSpawns};
    isSpawning = false;
    // Deaths inside the lock-out queue nothing; if they emptied the field, no later death can
    // ever come and the run would stall with nothing left to fight.
    if (EnemyCount <= 0) {
        StartCoroutine(Spawn(newSpawnAmount));
    }
}

Routine EnemyManager::Pacing(std::int32_t increasedAmound, float waitTimeInMinutes) {
    co_await WaitSeconds{waitTimeInMinutes * 60.f};
    newSpawnAmount += increasedAmound;
    StartCoroutine(Pacing(1, waitTimeInMinutes * 2.f));
}

void EnemyManager::SpawnAroundPlayer(const ObjectTemplate& source) {
    // A run started from the menu begins with the plane parked at the origin, off the flight
    // sphere; its first wave belongs around where the plane is about to fly, not around the origin.
    Vector3 around = Vector3::Zero();
    if (const Transform* plane = player.Get()) {
        const auto* controller = plane->gameObject().GetComponent<PlaneController>();
        around = controller != nullptr ? controller->FlightSpherePosition() : plane->Position();
    }
    const float r1 = Random::Range(spawnRadiusMinMax.x, spawnRadiusMinMax.y);
    const float r2 = Random::Range(spawnRadiusMinMax.x, spawnRadiusMinMax.y);
    const float s1 = Random::Value() > 0.5f ? -1.f : 1.f;
    const float s2 = Random::Value() > 0.5f ? -1.f : 1.f;
    // Level with the player, off the flight sphere: the plane's first step projects it there.
    const Vector3 at(around.x + r1 * s1, around.y, around.z + r2 * s2);
    ObjectPool::Current().Spawn(source, at, Quaternion::Identity(), &transform());
}

void EnemyManager::ReturnAll(std::vector<Ref<GameObject>>& list) {
    // Taken out first, so that nothing a despawn notification does can disturb the walk.
    const std::vector<Ref<GameObject>> listed = std::exchange(list, {});
    ObjectPool& pool = ObjectPool::Current();
    for (const Ref<GameObject>& entry : listed) {
        // A pickup that timed out is already back in the pool; returning it again does nothing.
        if (!entry.IsDestroyed()) {
            pool.Despawn(*entry.Get());
        }
    }
}

}  // namespace aero
