// What the engine's frame costs as objects pile up that are not alive: idle pooled instances,
// inactive objects, routines of other owners. Each figure should stay flat as the idle count grows.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/pool/object_pool.h"

namespace {

using namespace aero;

class Spinner : public Behaviour {
  public:
    float angle = 0.f;

  protected:
    void Update() override { angle += 1.f; }
    void LateUpdate() override { angle *= 0.5f; }
};

class Waiter : public Behaviour {
  public:
    Routine Wait() { co_await WaitSeconds(1e6f); }
};

/// One frame with 100 running behaviours beside state.range(0) idle pooled instances.
void BM_FrameBesideIdlePooledInstances(benchmark::State& state) {
    Engine engine;
    ObjectTemplate spark("Spark", [](GameObject& root) { root.AddComponent<Spinner>(); });
    ObjectPool& pool = ObjectPool::Current();
    std::vector<GameObject*> idle;
    for (int i = 0; i < state.range(0) + 100; ++i) {
        idle.push_back(pool.Spawn(spark, {}, Quaternion::Identity()));
    }
    engine.Step(1.0 / 60);
    for (int i = 0; i < state.range(0); ++i) {
        pool.Despawn(*idle[static_cast<std::size_t>(i)]);
    }
    double clock = engine.Clock();
    for (auto _ : state) {
        engine.AdvanceTo(clock += 1.0 / 60);
    }
    state.counters["walked"] = static_cast<double>(engine.UpdatingBehaviourCount());
}
BENCHMARK(BM_FrameBesideIdlePooledInstances)->Arg(0)->Arg(1000)->Arg(10000);

/// Deactivating and reactivating one object while state.range(0) other routines wait.
void BM_StopOneObjectsRoutinesAmongMany(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
        waiter->StartCoroutine(waiter->Wait());
    }
    auto* mine = GameObject::Create("mine")->AddComponent<Waiter>();
    for (auto _ : state) {
        mine->StartCoroutine(mine->Wait());
        mine->gameObject().SetActive(false);
        mine->gameObject().SetActive(true);
    }
}
BENCHMARK(BM_StopOneObjectsRoutinesAmongMany)->Arg(10)->Arg(10000);

/// FindObjectsOfType of 60 planes among state.range(0) other objects.
void BM_FindObjectsOfTypeAmongMany(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 60; ++i) {
        GameObject::Create("plane")->AddComponent<Spinner>();
    }
    for (int i = 0; i < state.range(0); ++i) {
        GameObject::Create("other")->AddComponent<Waiter>();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.FindObjectsOfType<Spinner>());
    }
}
BENCHMARK(BM_FindObjectsOfTypeAmongMany)->Arg(0)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
