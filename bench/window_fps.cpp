// Frames per second of the whole window program in a crowded fight (the scene frame_bench steps,
// with the sea), drawn by the GL renderers at 1280x720 with no vsync. Needs an X display: run it
// under xvfb-run. The CPU column is the main thread (game and GL submission); process_cpu_ms also
// counts the driver's threads (llvmpipe rasterizes on them).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "app/window_run.h"
#include "crowded_fight.h"
#include "desktop/gl/gl_renderer.h"
#include "desktop/gl/gl_ui_renderer.h"
#include "desktop/window/window.h"

namespace {

using namespace aero;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WindowFrameCrowdedFight(benchmark::State& state) {
    // The window reports its size to the current engine's canvases.
    Engine engine;
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    Window window(options);
    GlRenderer renderer(GameModelFor);
    GlUiRenderer uiRenderer;
    bench::CrowdedFight fight(engine);
    CreateOcean();

    int drawn = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        window.PumpEvents();
        fight.Refill();
        fight.Next();
        renderer.Render(engine, window.Width(), window.Height());
        uiRenderer.Render(engine, window.Width(), window.Height());
        window.SwapBuffers();
        drawn = renderer.DrawnCount();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / wall;
    state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
    state.counters["drawn"] = drawn;
    state.counters["texts"] = static_cast<double>(uiRenderer.DrawnTexts().size());
}
BENCHMARK(BM_WindowFrameCrowdedFight)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
