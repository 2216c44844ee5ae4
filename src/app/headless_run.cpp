#include "app/headless_run.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/backend_link.h"
#include "app/run_harness.h"
#include "app/run_setup.h"
#include "engine/core/engine.h"
#include "engine/net/net_service.h"
#include "scenes/scenes.h"

namespace aero {
namespace {

constexpr int kFramesPerSecond = 60;

/// The clocks of the frames to run: a script's recorded frames, then, up to `seconds`, the 60 fps
/// clock. The clock is frame / 60 exactly, never a running sum, so a run is identical every time.
std::vector<double> FrameClocks(const std::vector<double>& recorded, double seconds) {
    std::vector<double> clocks = recorded;
    const auto frames = static_cast<std::uint64_t>(std::llround(seconds * kFramesPerSecond));
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        const double clock = static_cast<double>(frame) / kFramesPerSecond;
        if (clocks.empty() || clock > clocks.back()) {
            clocks.push_back(clock);
        }
    }
    return clocks;
}

}  // namespace

int RunHeadless(const CommandLine& options, std::ostream& out) {
    std::optional<InputScript> script = PrepareRun(options);
    const std::vector<double> clocks =
        FrameClocks(script ? script->frames : std::vector<double>{}, options.seconds);

    Engine engine;
    // On the simulated clock the backend's answers come in the frame after their request.
    engine.Service<NetService>().SetAwaitAnswers(true);
    BackendLink backend(engine, options);
    RegisterGameContent(engine.Scenes());
    RunHarness harness(engine, options, script, out);
    engine.Scenes().LoadScene(kGameSceneName);
    AddRunDrivers(engine, options, std::move(script));

    for (const double clock : clocks) {
        harness.AdvanceTo(clock);
    }
    harness.Finish();
    return 0;
}

}  // namespace aero
