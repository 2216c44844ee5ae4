// Frames per second of the whole window program in a crowded fight (the scene frame_bench steps,
// with the sea), drawn by the GL renderers at 1280x720 with no vsync. Needs an X display: run it
// under xvfb-run. The CPU column is the main thread (game and GL submission); process_cpu_ms also
// counts the driver's threads (llvmpipe rasterizes on them). The argument draws the trails and
// particles (1), leaves them out (0), or switches between the two every few frames (2), which
// gives effects_cpu_ratio: the process CPU of a frame with effects over one without, measured
// side by side under the same load.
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

enum Effects { kOff = 0, kOn = 1, kAlternate = 2 };
// In the alternating case the effects switch on and off every this many frames, so both halves
// share the machine's load as it comes and goes.
constexpr int kAlternateFrames = 15;

void BM_WindowFrameCrowdedFight(benchmark::State& state) {
    const auto mode = static_cast<Effects>(state.range(0));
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
    int frame = 0;
    // Process CPU seconds and frames with the effects off [0] and on [1].
    double cpu[2] = {0, 0};
    int frames[2] = {0, 0};
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const bool effects =
            mode == kAlternate ? (frame++ / kAlternateFrames) % 2 == 1 : mode == kOn;
        renderer.SetEffectsEnabled(effects);
        const double cpuStart = ProcessCpuSeconds();
        window.PumpEvents();
        fight.Refill();
        fight.Next();
        renderer.Render(engine, window.Width(), window.Height());
        uiRenderer.Render(engine, window.Width(), window.Height());
        window.SwapBuffers();
        cpu[effects ? 1 : 0] += ProcessCpuSeconds() - cpuStart;
        ++frames[effects ? 1 : 0];
        drawn = renderer.DrawnCount();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["fps"] = static_cast<double>(state.iterations()) / wall;
    const auto perFrameMs = [&](int i) {
        return frames[i] > 0 ? cpu[i] * 1000.0 / frames[i] : 0.0;
    };
    state.counters["process_cpu_ms"] =
        (cpu[0] + cpu[1]) * 1000.0 / static_cast<double>(state.iterations());
    if (mode == kAlternate) {
        state.counters["effects_off_cpu_ms"] = perFrameMs(0);
        state.counters["effects_on_cpu_ms"] = perFrameMs(1);
        state.counters["effects_cpu_ratio"] = perFrameMs(1) / perFrameMs(0);
    }
    state.counters["drawn"] = drawn;
    state.counters["texts"] = static_cast<double>(uiRenderer.DrawnTexts().size());
}
// Effects on (the figure that counts), off, and switched every few frames for the cost ratio. A
// fixed count of frames, so that every case draws the same fight frame for frame.
BENCHMARK(BM_WindowFrameCrowdedFight)
    ->ArgName("effects")
    ->Arg(kOn)
    ->Arg(kOff)
    ->Arg(kAlternate)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
