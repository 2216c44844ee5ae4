// One fixed step of the physics world with the game's load: planes and missiles moving every step,
// idle pickups lying in place, and ray-cast bullets sweeping the stretch they flew.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace aero {
namespace {

constexpr float kArena = 400;  // the field the fight spreads over, in units
constexpr float kStep = static_cast<float>(Engine::kFixedDeltaTime);
constexpr int kShotLife = 150;  // a bullet's 3 s, in steps

struct Mover {
    Transform* transform;
    Vector3 centre;
    float radius;
    float angle;
    float turnRate;  // radians per second
};

struct Shot {
    Vector3 start;
    Vector3 position;
    Vector3 velocity;
    int age;
};

class Field {
  public:
    Field(int planes, int missiles, int pickups, int shots) : random_(7) {
        std::uniform_real_distribution<float> across(-kArena / 2, kArena / 2);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < planes + missiles; ++i) {
            const bool missile = i >= planes;
            GameObject* object = GameObject::Create(missile ? "missile" : "plane");
            object->SetLayer(missile ? 9 : 8);
            if (missile) {
                object->AddComponent<SphereCollider>(0.5f)->SetIsTrigger(true);
            } else {
                object->AddComponent<CapsuleCollider>(0.8f, 4.0f, CapsuleCollider::Axis::Z);
            }
            // Circles at arcade speeds: planes near 25 units per second, missiles near 45.
            const float radius = 20 + 40 * unit(random_);
            const float speed = missile ? 45.0f : 25.0f;
            movers_.push_back({&object->transform(),
                               {across(random_), 0, across(random_)},
                               radius,
                               6.2831853f * unit(random_),
                               speed / radius});
        }
        for (int i = 0; i < pickups; ++i) {
            GameObject* object = GameObject::Create("coin");
            object->SetLayer(10);
            object->transform().SetPosition({across(random_), 0, across(random_)});
            auto* collider = object->AddComponent<SphereCollider>(1.0f);
            collider->SetIsTrigger(true);
            collider->SetStatic(true);
        }
        for (int i = 0; i < shots; ++i) {
            const float heading = 6.2831853f * unit(random_);
            const Vector3 start(across(random_), 0, across(random_));
            // Ages spread over a lifetime, as a steady stream of fire would have them.
            shots_.push_back({start, start,
                              Vector3(std::sin(heading), 0, std::cos(heading)) * 20.0f,
                              i % kShotLife});
        }
        Move();
        PhysicsWorld::Current().SyncTransforms();
    }

    void Move() {
        for (Mover& m : movers_) {
            m.angle += m.turnRate * kStep;
            m.transform->SetPositionAndRotation(
                m.centre + Vector3(std::cos(m.angle), 0, std::sin(m.angle)) * m.radius,
                Quaternion::Euler(0, -m.angle * 57.29578f, 0));
        }
    }

    int Sweep() {
        PhysicsWorld& world = PhysicsWorld::Current();
        int hits = 0;
        RaycastHit hit;
        for (Shot& shot : shots_) {
            if (++shot.age == kShotLife) {
                shot.age = 0;
                shot.position = shot.start;
            }
            const Vector3 from = shot.position;
            shot.position += shot.velocity * kStep;
            const Vector3 travel = shot.position - from;
            hits += world.Raycast(from, travel, travel.Magnitude(), hit, LayerMask::Of(8)) ? 1 : 0;
        }
        return hits;
    }

  private:
    std::mt19937 random_;
    std::vector<Mover> movers_;
    std::vector<Shot> shots_;
};

void RunSteps(benchmark::State& state, Field& field) {
    PhysicsWorld& world = PhysicsWorld::Current();
    for (auto _ : state) {
        state.PauseTiming();
        field.Move();
        state.ResumeTiming();
        world.OnFixedStep(kStep);
        benchmark::DoNotOptimize(field.Sweep());
    }
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["overlaps"] = static_cast<double>(world.OverlapCount());
}

// The game's load: 160 plane colliders and 20 missiles moving, 100 idle pickups, 400 bullet rays.
void BM_GameLoad(benchmark::State& state) {
    Engine engine;
    Field field(160, 20, 100, 400);
    RunSteps(state, field);
}
BENCHMARK(BM_GameLoad)->Unit(benchmark::kMicrosecond);

// Broadphase pair search alone, everything moving, no rays.
void BM_MovingColliders(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    Field field(count - count / 9, count / 9, 0, 0);
    RunSteps(state, field);
}
BENCHMARK(BM_MovingColliders)->Arg(180)->Arg(580)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace aero

BENCHMARK_MAIN();
