#pragma once

// The crowded fight the frame benchmarks measure: the game scene with a run started, 60 enemy
// planes, 400 player bullets, 20 missiles and 100 pickups around the player, on the real
// templates, stepped on a fixed 60 fps clock.

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/pool/object_pool.h"
#include "engine/random/random.h"
#include "game/combat/missile.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"
#include "scenes/scenes.h"
#include "scenes/templates/enemy_templates.h"
#include "scenes/templates/projectile_templates.h"

namespace aero::bench {

class CrowdedFight {
  public:
    static constexpr int kEnemies = 60;
    static constexpr std::size_t kBullets = 400;
    static constexpr std::size_t kMissiles = 20;
    static constexpr int kPickups = 100;

    /// Loads the game scene into `engine`, starts a run and fills the sky around the player.
    explicit CrowdedFight(Engine& engine) : engine_(engine) {
        Random::InitState(1);
        RegisterGameContent(engine_.Scenes());
        engine_.Scenes().LoadScene(kGameSceneName);
        Next();
        Next();
        GameManager::Instance->ChangeState(GameStates::GameStarted);
        for (int i = 0; i < 30; ++i) {
            Next();
        }
        PlaneController& plane = *PlaneController::Instance;
        plane.currentHealth = plane.maxHealth = 1'000'000;  // the fight must last the whole run
        ObjectPool& pool = ObjectPool::Current();
        const Quaternion level = plane.transform().Rotation();
        for (int i = 0; i < kEnemies; ++i) {
            const float angle = static_cast<float>(i) * 0.105f;
            pool.Spawn(EnemyTemplates::Fighter(),
                       Around(plane, 30.f + 40.f * std::cos(angle), 40.f * std::sin(angle)), level);
        }
        for (int i = 0; i < kPickups; ++i) {
            pool.Spawn(EnemyTemplates::Coin(), Around(plane, -20.f - i, (i % 10) * 6.f - 30.f),
                       level);
        }
        Refill();
    }

    /// One frame, 1/60 s after the last.
    void Next() { engine_.AdvanceTo(++frame_ / 60.0); }

    /// Keeps the crowd at its size: bullets and missiles that expired or hit are replaced.
    void Refill() {
        PlaneController& plane = *PlaneController::Instance;
        ObjectPool& pool = ObjectPool::Current();
        const Quaternion level = plane.transform().Rotation();
        std::erase_if(bullets_, [&](const Ref<GameObject>& b) { return !pool.IsSpawned(*b); });
        while (bullets_.size() < kBullets) {
            const float side = static_cast<float>(bullets_.size() % 20) - 10.f;
            bullets_.push_back(pool.Spawn(ProjectileTemplates::PlayerBullet(),
                                          Around(plane, 2.f, side), plane.transform().Rotation()));
        }
        std::erase_if(missiles_, [&](const Ref<GameObject>& m) { return !pool.IsSpawned(*m); });
        while (missiles_.size() < kMissiles) {
            GameObject* missile =
                pool.Spawn(ProjectileTemplates::EnemyMissile(), Around(plane, 60.f, 0.f), level);
            missile->GetComponent<Missile>()->SetTarget(&plane.transform(), false);
            missiles_.push_back(missile);
        }
    }

    std::size_t Bullets() const { return bullets_.size(); }
    std::size_t Missiles() const { return missiles_.size(); }

  private:
    /// A point on the flight sphere, `distance` ahead of and `side` beside the player.
    static Vector3 Around(const PlaneController& plane, float distance, float side) {
        const Transform& t = plane.transform();
        const float radius = plane.worldRadius + plane.flyHeight;
        return (t.Position() + t.Forward() * distance + t.Right() * side).Normalized() * radius;
    }

    Engine& engine_;
    int frame_ = 0;
    std::vector<Ref<GameObject>> bullets_;
    std::vector<Ref<GameObject>> missiles_;
};

}  // namespace aero::bench
