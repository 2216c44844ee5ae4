// CPU cost of one simulated 60 fps frame of the game scene in a crowded fight: 60 enemy planes,
// 400 player bullets, 20 missiles and 100 pickups around the player, on the real templates.
#include <benchmark/benchmark.h>

#include "crowded_fight.h"

namespace {

using namespace aero;

void BM_CrowdedFightFrame(benchmark::State& state) {
    Engine engine;
    bench::CrowdedFight fight(engine);
    for (auto _ : state) {
        state.PauseTiming();
        fight.Refill();
        state.ResumeTiming();
        fight.Next();
    }
    state.counters["enemies"] = bench::CrowdedFight::kEnemies;
    state.counters["bullets"] = static_cast<double>(fight.Bullets());
    state.counters["missiles"] = static_cast<double>(fight.Missiles());
}
BENCHMARK(BM_CrowdedFightFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
