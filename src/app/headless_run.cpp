#include "app/headless_run.h"

#include <cmath>
#include <optional>
#include <utility>

#include "app/backend_link.h"
#include "app/event_log.h"
#include "app/run_setup.h"
#include "engine/core/engine.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "scenes/scenes.h"

namespace aero {

int RunHeadless(const CommandLine& options, std::ostream& out) {
    constexpr int kFramesPerSecond = 60;
    std::optional<InputScript> script = PrepareRun(options);

    Engine engine;
    BackendLink backend(engine, options);
    RegisterGameContent(engine.Scenes());
    std::optional<EventLog> log;
    if (options.logEvents) {
        log.emplace(engine.Asset<GameEvents>(), out);
    }
    engine.Scenes().LoadScene(kGameSceneName);
    AddRunDrivers(engine, options.autoplay, std::move(script));

    const auto frames =
        static_cast<std::uint64_t>(std::llround(options.seconds * kFramesPerSecond));
    // The clock is frame / 60 exactly, never a running sum, so a run is identical every time.
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        engine.AdvanceTo(static_cast<double>(frame) / kFramesPerSecond);
    }
    if (log) {
        log->WriteSummary(engine.Asset<GameloopData>());
    }
    return 0;
}

}  // namespace aero
