#pragma once

// The crowded fight the frame benchmarks measure: the game scene with a run started and, at scale
// 1, 60 enemy planes, 400 player bullets, 20 missiles and 100 pickups around the player, on the
// real templates, stepped on a fixed 60 fps clock. Refill() tops every count up again, so the
// crowd stays the same size however many planes are shot down and pickups collected or expired.

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/engine.h"
#include "engine/pool/object_pool.h"
#include "engine/random/random.h"
#include "game/combat/enemy_roster.h"
#include "game/combat/missile.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"
#include "scenes/scenes.h"
#include "scenes/templates/enemy_templates.h"
#include "scenes/templates/projectile_templates.h"

namespace aero::bench {

class CrowdedFight {
  public:
    static constexpr std::size_t kEnemies = 60;
    static constexpr std::size_t kBullets = 400;
    static constexpr std::size_t kMissiles = 20;
    static constexpr std::size_t kPickups = 100;

    /// Loads the game scene into `engine`, starts a run and fills the sky around the player with
    /// `scale` times the crowd.
    explicit CrowdedFight(Engine& engine, std::size_t scale = 1) : engine_(engine), scale_(scale) {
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
        plane.currentHealth = plane.maxHealth = 1'000'000'000;  // the fight must last the whole run
        Refill();
    }

    /// One frame, 1/60 s after the last.
    void Next() { engine_.AdvanceTo(++frame_ / 60.0); }

    /// Keeps the crowd at its size: planes shot down, pickups collected or expired, bullets and
    /// missiles that expired or hit are replaced.
    void Refill() {
        PlaneController& plane = *PlaneController::Instance;
        ObjectPool& pool = ObjectPool::Current();
        const Quaternion level = plane.transform().Rotation();
        // The roster also counts the planes of the run's own waves, so the sky holds exactly the
        // crowd's number of planes in play (dying ones included, until they explode).
        std::vector<Ref<GameObject>>& inPlay = EnemyRoster::Instance->activeEnemiesList;
        while (inPlay.size() < kEnemies * scale_) {
            const float angle = static_cast<float>(placed_++) * 0.105f;
            pool.Spawn(EnemyTemplates::Fighter(),
                       Around(plane, 30.f + 40.f * std::cos(angle), 40.f * std::sin(angle)), level);
        }
        TopUp(
            pickups_,
            [&](std::size_t i) {
                const auto row = static_cast<float>(i % kPickups);
                const auto column = static_cast<float>(i % 10);
                return pool.Spawn(EnemyTemplates::Coin(),
                                  Around(plane, -20.f - row, column * 6.f - 30.f), level);
            },
            kPickups * scale_);
        TopUp(
            bullets_,
            [&](std::size_t i) {
                const auto side = static_cast<float>(i % 20) - 10.f;
                return pool.Spawn(ProjectileTemplates::PlayerBullet(), Around(plane, 2.f, side),
                                  plane.transform().Rotation());
            },
            kBullets * scale_);
        TopUp(
            missiles_,
            [&](std::size_t) {
                GameObject* missile = pool.Spawn(ProjectileTemplates::EnemyMissile(),
                                                 Around(plane, 60.f, 0.f), level);
                missile->GetComponent<Missile>()->SetTarget(&plane.transform(), false);
                return missile;
            },
            kMissiles * scale_);
    }

    std::size_t Enemies() const { return EnemyRoster::Instance->activeEnemiesList.size(); }
    std::size_t Bullets() const { return bullets_.size(); }
    std::size_t Missiles() const { return missiles_.size(); }
    std::size_t Pickups() const { return pickups_.size(); }
    /// Planes shot down since the fight began.
    std::int32_t Kills() const { return EnemyRoster::Instance->EnemyKilled(); }

  private:
    /// Drops what went back to the pool from `live` and spawns with `make(i)` up to `size`.
    template <typename Make>
    static void TopUp(std::vector<Ref<GameObject>>& live, Make make, std::size_t size) {
        ObjectPool& pool = ObjectPool::Current();
        std::erase_if(live, [&](const Ref<GameObject>& o) { return !pool.IsSpawned(*o); });
        while (live.size() < size) {
            live.push_back(make(live.size()));
        }
    }

    /// A point on the flight sphere, `distance` ahead of and `side` beside the player.
    static Vector3 Around(const PlaneController& plane, float distance, float side) {
        const Transform& t = plane.transform();
        const float radius = plane.worldRadius + plane.flyHeight;
        return (t.Position() + t.Forward() * distance + t.Right() * side).Normalized() * radius;
    }

    Engine& engine_;
    int frame_ = 0;
    std::size_t placed_ = 0;
    std::size_t scale_;
    std::vector<Ref<GameObject>> bullets_;
    std::vector<Ref<GameObject>> missiles_;
    std::vector<Ref<GameObject>> pickups_;
};

}  // namespace aero::bench
