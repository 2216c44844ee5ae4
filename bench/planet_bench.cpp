// The procedural planet's hot path: the simplex noise over the points of a full 6 × 256² sphere,
// and whole planet builds (three noise layers, shape and biome colouring) at resolutions 64, 128
// and 256, on one thread and on every core: the shipped settings (5 + 5 + 3 octaves and 3 of
// biome noise, 16 samples a vertex) and bench/planet/shape_three_layers.json (the same layers at
// 4 octaves each, 15 samples a vertex). Both mask their second and third layers with the first,
// so where the continents leave the sea floor bare those layers are not evaluated.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/planet/noise.h"
#include "game/planet/planet.h"
#include "game/planet/planet_settings_file.h"
#include "game/planet/terrain_face.h"
#include "scenes/config/game_data.h"

namespace aero {
namespace {

using namespace PlanetGeneration;

constexpr int kResolution = 256;

/// The unit-sphere points of a resolution-256 planet, as coordinate arrays.
struct SpherePoints {
    SpherePoints() {
        ShapeGenerator shape;
        auto mesh = std::make_shared<Mesh>();
        for (const Vector3 up : Planet::kDirections) {
            const TerrainFace face(shape, mesh, kResolution, up);
            for (int y = 0; y < kResolution; ++y) {
                for (int x = 0; x < kResolution; ++x) {
                    const Vector3 p = face.PointOnUnitSphere(x, y);
                    xs.push_back(p.x);
                    ys.push_back(p.y);
                    zs.push_back(p.z);
                }
            }
        }
    }
    std::vector<float> xs, ys, zs;
};

void NoiseSamples(benchmark::State& state, Noise::Path path) {
    if (path == Noise::Path::Vector && !Noise::VectorPathAvailable()) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    static const SpherePoints points;
    const Noise noise;
    std::vector<float> out(points.xs.size());
    for (auto _ : state) {
        noise.Evaluate(points.xs.data(), points.ys.data(), points.zs.data(), out.data(), out.size(),
                       path);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void BM_NoiseReference(benchmark::State& state) {
    NoiseSamples(state, Noise::Path::Reference);
}
void BM_NoiseVector(benchmark::State& state) {
    NoiseSamples(state, Noise::Path::Vector);
}
BENCHMARK(BM_NoiseReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoiseVector)->Unit(benchmark::kMillisecond);

/// GeneratePlanet of a shape settings file and the shipped colours at a resolution (argument 0)
/// on a number of threads (argument 1; 0: every core).
void PlanetBuild(benchmark::State& state, const std::filesystem::path& shapeFile) {
    Engine engine;
    const auto dir = GameDataDir() / "planet";
    auto* planet = GameObject::Create("Planet")->AddComponent<Planet>();
    planet->shapeSettings =
        std::make_shared<ShapeSettings>(PlanetSettingsFile::LoadShape(shapeFile));
    planet->colorSettings = PlanetSettingsFile::LoadColor(dir / "color.json");
    planet->resolution = static_cast<int>(state.range(0));
    planet->buildThreads = static_cast<int>(state.range(1));
    // The worker threads started and the buffers grown: the first build fills the meshes, the
    // second makes the spare storage that every later rebuild swaps with theirs.
    planet->GeneratePlanet();
    planet->GeneratePlanet();
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        planet->GeneratePlanet();
        benchmark::ClobberMemory();
    }
    // Processor time of every thread together: with the wall time, how well the threads shared
    // the work (and how much of the machine other programs were using).
    state.counters["cpu_ms_all_threads"] = 1000.0 * static_cast<double>(std::clock() - start) /
                                           CLOCKS_PER_SEC / static_cast<double>(state.iterations());
    state.counters["threads"] = state.range(1) > 0
                                    ? static_cast<double>(state.range(1))
                                    : static_cast<double>(std::thread::hardware_concurrency());
}

void BM_PlanetBuild(benchmark::State& state) {
    PlanetBuild(state, GameDataDir() / "planet" / "shape.json");
}
void BM_PlanetBuildThreeLayers(benchmark::State& state) {
    PlanetBuild(state, std::filesystem::path(__FILE__).parent_path() / "planet" /
                           "shape_three_layers.json");
}
BENCHMARK(BM_PlanetBuild)
    ->ArgsProduct({{64, 128, 256}, {1, 0}})
    ->ArgNames({"resolution", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlanetBuildThreeLayers)
    ->ArgsProduct({{64, 128, 256}, {1, 0}})
    ->ArgNames({"resolution", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace aero

BENCHMARK_MAIN();
