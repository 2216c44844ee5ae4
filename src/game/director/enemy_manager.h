#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector2.h"
#include "game/combat/enemy_roster.h"
#include "game/flow/game_states.h"
#include "game/flow/single_instance.h"

namespace aero {

class GameEvents;
class GameObject;
class ObjectTemplate;
class Transform;

/// Directs the enemies of a run. A run opens with a wave around the player and a pacing routine
/// that enlarges the waves at 1, 3, 7, 15, … minutes; from then on an enemy death brings a new
/// wave when few enemies are left and no wave started within timeBetweenSpawns, and once the run
/// is older than aiBossSpawnTime every wave adds a boss. When the run ends it returns every
/// listed plane, coin and heart to the pool.
///
/// It is the EnemyRoster that planes and pickups keep their books in (lists, EnemyCount, the kill
/// counter that it mirrors into the run record). Counters go back to zero on the menu, except
/// newSpawnAmount: a later run in the same scene starts with the wave size the earlier one
/// reached.
class EnemyManager : public Behaviour, public EnemyRoster {
  public:
    /// Wakes and starts after the backend manager and before every other behaviour.
    static constexpr int kExecutionOrder = -10;
    /// A death brings a wave only while at most this many planes are alive.
    static constexpr std::int32_t kFewEnemiesLeft = 2;
    static constexpr const char* kBossLogLine = "BOSS PLANE!";

    /// Set when the spawner wakes (together with EnemyRoster::Instance), cleared when destroyed.
    static inline SingleInstance<EnemyManager> Instance;

    GameEvents* gameEvents = nullptr;
    /// Taken from the game manager's active plane when a run starts; kept as it is when there is
    /// none. Waves are placed around its place on the flight sphere at the time of the wave.
    Ref<Transform> player;
    std::int32_t newSpawnAmount = 2;     // planes per wave; grows during runs, never reset
    std::int32_t aiBossSpawnTime = 120;  // run age in seconds after which waves bring a boss
    float timeBetweenSpawns = 5.f;       // lock-out after the start of a wave, seconds
    bool isSpawning = false;             // from the start of a wave until its lock-out has passed
    const ObjectTemplate* AIPlaneTemplate = nullptr;
    const ObjectTemplate* AIBossPlaneTemplate = nullptr;
    /// Range of each horizontal spawn offset from the player: x the minimum, y the maximum.
    Vector2 spawnRadiusMinMax{20.f, 50.f};
    float startTime = 0.f;  // game clock at the start of the run

    int ExecutionOrder() const override { return kExecutionOrder; }

    /// On OnGameStateChange. MainMenu resets the flag and counters; GameStarted sends the first
    /// wave and starts the pacing; GameEnded stops both and clears the field.
    void HandleOnGameStateChange(GameStates state);
    /// On OnEnemyDeath, after the dying plane has lowered EnemyCount: starts a wave when at most
    /// kFewEnemiesLeft planes are alive and no lock-out runs. A refused death queues nothing.
    void SpawnNewEnemies();
    /// One wave: `amount` planes (plus a boss when the run is old enough) in this frame, then the
    /// lock-out.
    Routine Spawn(std::int32_t amount);
    /// Waits the minutes, adds `increasedAmound` to newSpawnAmount, then paces on by one with
    /// twice the wait.
    Routine Pacing(std::int32_t increasedAmound, float waitTimeInMinutes);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    /// One instance of `source` at a random horizontal offset from the player, under the spawner.
    void SpawnAroundPlayer(const ObjectTemplate& source);
    /// Returns every listed object to the pool and empties the list.
    static void ReturnAll(std::vector<Ref<GameObject>>& list);
};

}  // namespace aero
