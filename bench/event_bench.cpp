// Cost of invoking an event of the shared channel, the way the game raises them every frame.
#include <benchmark/benchmark.h>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "game/flow/game_events.h"

namespace {

class Counter : public aero::Behaviour {
  public:
    long total = 0;
    void OnCoins(int value) { total += value; }
};

void BM_InvokeIntEventTenListeners(benchmark::State& state) {
    // Locals are destroyed in reverse order, so the event goes before the engine whose objects
    // listen to it.
    aero::Engine engine;
    aero::IntEvent event;
    std::vector<Counter*> counters;
    for (int i = 0; i < 10; ++i) {
        counters.push_back(aero::GameObject::Create("listener")->AddComponent<Counter>());
        event.AddListener(counters.back(), &Counter::OnCoins);
    }
    int value = 0;
    for (auto _ : state) {
        // One iteration is one Invoke heard by ten listeners, so divide the reported time by ten
        // for a per-listener cost. The argument changes each time: after three iterations each
        // total is 1 + 2 + 3 = 6.
        event.Invoke(++value);
    }
    benchmark::DoNotOptimize(counters.front()->total);
}
BENCHMARK(BM_InvokeIntEventTenListeners);

// The floor cost of raising an event nobody hears; with no game objects, it needs no engine.
void BM_InvokePlainEventNoListeners(benchmark::State& state) {
    aero::PlainEvent event;
    for (auto _ : state) {
        event.Invoke();
    }
}
BENCHMARK(BM_InvokePlainEventNoListeners);

}  // namespace

BENCHMARK_MAIN();
