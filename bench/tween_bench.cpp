#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace {

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60.0;

// One frame with 10 000 running scale tweens, each on its own object. Endless yoyo loops keep
// every tween running however many frames the benchmark takes.
void BM_FrameWithScaleTweens(benchmark::State& state) {
    aero::Engine engine;
    for (int i = 0; i < kTweens; ++i) {
        aero::Transform& t = aero::GameObject::Create("o")->transform();
        aero::Tweens::Scale(t, 2.0f, 1.0f + 0.0001f * static_cast<float>(i))
            .SetLoops(-1, aero::LoopType::Yoyo);
    }
    engine.Step(kFrame);  // every tween has read its start value
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTweens,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameWithScaleTweens)->Unit(benchmark::kMicrosecond);

// One frame with 10 000 running float tweens, each handing its value to a callback.
void BM_FrameWithFloatTweens(benchmark::State& state) {
    aero::Engine engine;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        aero::Tweens::Float(nullptr, 0.0f, 1.0f, 1.0f, [&values, i](float v) {
            values[i] = v;
        }).SetLoops(-1, aero::LoopType::Yoyo);
    }
    engine.Step(kFrame);
    for (auto _ : state) {
        engine.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_FrameWithFloatTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
