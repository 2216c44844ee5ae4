// The cost of a headless bot soak, minute by minute: the game scene with the --autoplay pilot on
// a fixed 60 fps clock, as `aerolancet --headless --autoplay --seconds S --seed 1` runs it, timed
// per simulated minute. A game that costs what is alive keeps every minute about as dear as the
// first. Usage: bench_soak [minutes] (default 15).
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/run_setup.h"
#include "engine/core/engine.h"
#include "engine/random/random.h"
#include "scenes/scenes.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace aero;
    constexpr int kFramesPerSecond = 60;
    constexpr int kFramesPerMinute = 60 * kFramesPerSecond;
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 15;
    if (minutes <= 0) {
        std::fprintf(stderr, "usage: bench_soak [minutes]\n");
        return 2;
    }
    Random::InitState(1);
    Engine engine;
    RegisterGameContent(engine.Scenes());
    engine.Scenes().LoadScene(kGameSceneName);
    CommandLine options;
    options.autoplay = true;
    AddRunDrivers(engine, options, std::nullopt);

    std::printf("minute  cpu ms  vs first\n");
    std::uint64_t frame = 0;
    double first = 0.0;
    double total = 0.0;
    for (int minute = 1; minute <= minutes; ++minute) {
        const double start = CpuSeconds();
        for (int i = 0; i < kFramesPerMinute; ++i) {
            engine.AdvanceTo(static_cast<double>(++frame) / kFramesPerSecond);
        }
        const double ms = (CpuSeconds() - start) * 1e3;
        first = minute == 1 ? ms : first;
        total += ms;
        std::printf("%6d  %6.1f  %7.2f\n", minute, ms, ms / first);
    }
    std::printf("total %.0f ms for %d simulated minutes\n", total, minutes);
    return 0;
}
