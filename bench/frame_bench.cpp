// CPU cost of one simulated 60 fps frame of the game scene in a crowded fight: 60 enemy planes,
// 400 player bullets, 20 missiles and 100 pickups around the player, on the real templates.
#include <benchmark/benchmark.h>

#include <cmath>

#include "combat/missile.h"
#include "content/enemy_templates.h"
#include "content/projectile_templates.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "plane/plane_controller.h"
#include "platform/core/engine.h"
#include "platform/pool/object_pool.h"
#include "platform/random/random.h"

namespace {

using namespace aero;

/// A point on the flight sphere, `distance` ahead of and `side` beside the player.
Vector3 Around(const PlaneController& plane, float distance, float side) {
    const Transform& t = plane.transform();
    const float radius = plane.worldRadius + plane.flyHeight;
    return (t.Position() + t.Forward() * distance + t.Right() * side).Normalized() * radius;
}

void BM_CrowdedFightFrame(benchmark::State& state) {
    Random::InitState(1);
    Engine engine;
    RegisterGameContent(engine.Scenes());
    engine.Scenes().LoadScene(kGameSceneName);
    int frame = 0;
    auto next = [&] { engine.AdvanceTo(++frame / 60.0); };
    next();
    next();
    GameManager::Instance->ChangeState(GameStates::GameStarted);
    for (int i = 0; i < 30; ++i) {
        next();
    }
    PlaneController& plane = *PlaneController::Instance;
    plane.currentHealth = plane.maxHealth = 1'000'000;  // the fight must last the whole measurement
    ObjectPool& pool = ObjectPool::Current();
    const Quaternion level = plane.transform().Rotation();
    for (int i = 0; i < 60; ++i) {
        const float angle = static_cast<float>(i) * 0.105f;
        pool.Spawn(EnemyTemplates::Fighter(),
                   Around(plane, 30.f + 40.f * std::cos(angle), 40.f * std::sin(angle)), level);
    }
    for (int i = 0; i < 100; ++i) {
        pool.Spawn(EnemyTemplates::Coin(), Around(plane, -20.f - i, (i % 10) * 6.f - 30.f), level);
    }

    // Keeps the crowd at its size: bullets and missiles that expire or hit are replaced.
    std::vector<Ref<GameObject>> bullets;
    std::vector<Ref<GameObject>> missiles;
    auto refill = [&] {
        std::erase_if(bullets, [&](const Ref<GameObject>& b) { return !pool.IsSpawned(*b); });
        while (bullets.size() < 400) {
            const float side = static_cast<float>(bullets.size() % 20) - 10.f;
            bullets.push_back(pool.Spawn(ProjectileTemplates::PlayerBullet(),
                                         Around(plane, 2.f, side), plane.transform().Rotation()));
        }
        std::erase_if(missiles, [&](const Ref<GameObject>& m) { return !pool.IsSpawned(*m); });
        while (missiles.size() < 20) {
            GameObject* missile =
                pool.Spawn(ProjectileTemplates::EnemyMissile(), Around(plane, 60.f, 0.f), level);
            missile->GetComponent<Missile>()->SetTarget(&plane.transform(), false);
            missiles.push_back(missile);
        }
    };
    refill();
    for (auto _ : state) {
        state.PauseTiming();
        refill();
        state.ResumeTiming();
        next();
    }
    state.counters["enemies"] = 60;
    state.counters["bullets"] = static_cast<double>(bullets.size());
    state.counters["missiles"] = static_cast<double>(missiles.size());
}
BENCHMARK(BM_CrowdedFightFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
