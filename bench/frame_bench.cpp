// CPU cost of one simulated 60 fps frame of the game scene in a crowded fight, held at its size
// while the bullets shoot planes down: at 1× the crowd, 60 enemy planes, 400 player bullets, 20
// missiles and 100 pickups around the player, on the real templates; then 2×, 5× and 10× of it.
// A fight that costs what is alive costs ten times as much at 10×, not a hundred times.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "crowded_fight.h"
#include "engine/physics/physics_world.h"

namespace {

using namespace aero;

// Frames flown before timing, so that the pools hold what a long fight leaves in them: a sky's
// worth of sparks, fires, explosions and dropped pickups that have come and gone.
constexpr int kWarmUpFrames = 600;

void BM_CrowdedFightFrame(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    Engine engine;
    bench::CrowdedFight fight(engine, scale);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        fight.Refill();
        fight.Next();
    }
    const std::int32_t killsBefore = fight.Kills();
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fight.Refill();
        state.ResumeTiming();
        fight.Next();
        ++frames;
    }
    state.counters["enemies"] = static_cast<double>(fight.Enemies());
    state.counters["bullets"] = static_cast<double>(fight.Bullets());
    state.counters["missiles"] = static_cast<double>(fight.Missiles());
    state.counters["pickups"] = static_cast<double>(fight.Pickups());
    state.counters["colliders"] = static_cast<double>(PhysicsWorld::Current().ColliderCount());
    state.counters["kills/s"] = 60.0 * (fight.Kills() - killsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_CrowdedFightFrame)
    ->ArgName("crowd")
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
