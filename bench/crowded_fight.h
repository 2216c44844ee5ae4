#pragma once

// The crowded fight the frame benchmarks measure: the game scene with a run started and, at scale
// 1, 60 enemy planes, 400 player bullets, 20 missiles and 100 pickups around the player, on the
// real templates, stepped on a fixed 60 fps clock. Refill() tops every count up again, so the
// crowd stays the same size however many planes are shot down and pickups collected or expired.
//
// A larger scale adds whole squads at the same density instead of stacking more on the same
// spots: squad 0 fights around the player; squad s flies the player's orbit s/scale of the way
// round the world, around an anchor that mirrors the player's flight, and its planes and missiles
// chase that anchor. At 10x the crowd covers ten times the sky.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/engine.h"
#include "engine/pool/object_pool.h"
#include "engine/random/random.h"
#include "game/combat/ai_plane_controller.h"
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

    /// Loads the game scene into `engine`, starts a run and fills the sky with `scale` squads.
    explicit CrowdedFight(Engine& engine, std::size_t scale = 1) : engine_(engine) {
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
        // The plane flies straight, so its orbit turns about a fixed axis through the world's
        // centre: squads turned about that axis keep their distance from the player for good.
        const Vector3 axis = plane.transform().Right();
        squads_.resize(scale);
        for (std::size_t s = 0; s < scale; ++s) {
            const float degrees = 360.f * static_cast<float>(s) / static_cast<float>(scale);
            squads_[s].offset = Quaternion::AngleAxis(degrees, axis);
            squads_[s].anchor =
                s == 0 ? &plane.transform() : &GameObject::Create("squad anchor")->transform();
        }
        Refill();
    }

    /// One frame, 1/60 s after the last.
    void Next() { engine_.AdvanceTo(++frame_ / 60.0); }

    /// Keeps the crowd at its size: planes shot down, pickups collected or expired, bullets and
    /// missiles that expired or hit are replaced.
    void Refill() {
        const Transform& player = PlaneController::Instance->transform();
        for (Squad& squad : squads_) {
            if (squad.anchor != &player) {
                squad.anchor->SetPositionAndRotation(squad.offset * player.Position(),
                                                     squad.offset * player.Rotation());
            }
        }
        // The roster also counts the planes of the run's own waves, so the sky holds exactly the
        // crowd's number of planes in play (dying ones included, until they explode); the waves
        // fly with squad 0.
        std::vector<std::size_t> planes;
        for (Squad& squad : squads_) {
            std::erase_if(squad.enemies, [](const Spawned& o) { return o.Gone(); });
            planes.push_back(squad.enemies.size());
        }
        const std::size_t inPlay = EnemyRoster::Instance->activeEnemiesList.size();
        planes[0] += inPlay - std::min(inPlay, Sum(&Squad::enemies));
        for (std::size_t n = inPlay; n < kEnemies * squads_.size(); ++n) {
            const auto fewest = static_cast<std::size_t>(
                std::min_element(planes.begin(), planes.end()) - planes.begin());
            SpawnPlane(squads_[fewest]);
            ++planes[fewest];
        }
        for (Squad& squad : squads_) {
            TopUpSquad(squad);
        }
    }

    std::size_t Enemies() const { return EnemyRoster::Instance->activeEnemiesList.size(); }
    std::size_t Bullets() const { return Sum(&Squad::bullets); }
    std::size_t Missiles() const { return Sum(&Squad::missiles); }
    std::size_t Pickups() const { return Sum(&Squad::pickups); }
    /// Planes shot down since the fight began.
    std::int32_t Kills() const { return EnemyRoster::Instance->EnemyKilled(); }

  private:
    /// One pooled life: a squad's list loses it when it goes back, even if another squad has
    /// spawned the same instance again since.
    struct Spawned {
        Ref<GameObject> object;
        std::uint32_t life = 0;
        explicit Spawned(GameObject* o) : object(o), life(o->Life()) {}
        bool Gone() const { return object.IsDestroyed() || object->Life() != life; }
    };

    struct Squad {
        Transform* anchor = nullptr;  // the player's plane, or a plain object mirroring it
        Quaternion offset = Quaternion::Identity();
        std::size_t placed = 0;
        std::vector<Spawned> enemies;
        std::vector<Spawned> bullets;
        std::vector<Spawned> missiles;
        std::vector<Spawned> pickups;
    };

    void SpawnPlane(Squad& squad) {
        const float angle = static_cast<float>(squad.placed++) * 0.105f;
        GameObject* enemy = ObjectPool::Current().Spawn(
            EnemyTemplates::Fighter(),
            Around(*squad.anchor, 30.f + 40.f * std::cos(angle), 40.f * std::sin(angle)),
            squad.anchor->Rotation());
        enemy->GetComponent<AIPlaneController>()->target = squad.anchor;
        squad.enemies.emplace_back(enemy);
    }

    void TopUpSquad(Squad& squad) {
        ObjectPool& pool = ObjectPool::Current();
        const Transform& anchor = *squad.anchor;
        const Quaternion level = anchor.Rotation();
        TopUp(
            squad.pickups,
            [&](std::size_t i) {
                const auto row = static_cast<float>(i % kPickups);
                const auto column = static_cast<float>(i % 10);
                return pool.Spawn(EnemyTemplates::Coin(),
                                  Around(anchor, -20.f - row, column * 6.f - 30.f), level);
            },
            kPickups);
        TopUp(
            squad.bullets,
            [&](std::size_t i) {
                const auto side = static_cast<float>(i % 20) - 10.f;
                return pool.Spawn(ProjectileTemplates::PlayerBullet(), Around(anchor, 2.f, side),
                                  level);
            },
            kBullets);
        TopUp(
            squad.missiles,
            [&](std::size_t) {
                GameObject* missile = pool.Spawn(ProjectileTemplates::EnemyMissile(),
                                                 Around(anchor, 60.f, 0.f), level);
                missile->GetComponent<Missile>()->SetTarget(squad.anchor, false);
                return missile;
            },
            kMissiles);
    }

    std::size_t Sum(std::vector<Spawned> Squad::*list) const {
        std::size_t total = 0;
        for (const Squad& squad : squads_) {
            total += (squad.*list).size();
        }
        return total;
    }

    /// Drops what went back to the pool from `live` and spawns with `make(i)` up to `size`.
    template <typename Make>
    static void TopUp(std::vector<Spawned>& live, Make make, std::size_t size) {
        std::erase_if(live, [](const Spawned& o) { return o.Gone(); });
        while (live.size() < size) {
            live.emplace_back(make(live.size()));
        }
    }

    /// A point on the flight sphere, `distance` ahead of and `side` beside `anchor`.
    static Vector3 Around(const Transform& anchor, float distance, float side) {
        const PlaneController& plane = *PlaneController::Instance;
        const float radius = plane.worldRadius + plane.flyHeight;
        return (anchor.Position() + anchor.Forward() * distance + anchor.Right() * side)
                   .Normalized() *
               radius;
    }

    Engine& engine_;
    int frame_ = 0;
    std::vector<Squad> squads_;
};

}  // namespace aero::bench
