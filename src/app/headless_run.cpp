#include "app/headless_run.h"

#include <cmath>
#include <optional>

#include "app/autopilot.h"
#include "app/event_log.h"
#include "content/scenes.h"
#include "core/game_events.h"
#include "core/gameloop_data.h"
#include "platform/core/engine.h"
#include "platform/device/data_folder.h"
#include "platform/input/input_script.h"
#include "platform/input/input_script_player.h"
#include "platform/random/random.h"

namespace aero {

int RunHeadless(const CommandLine& options, std::ostream& out) {
    constexpr int kFramesPerSecond = 60;
    if (options.dataDir) {
        DataFolder::SetOverride(*options.dataDir);
    }
    Random::InitState(options.seed.value_or(0));
    std::optional<InputScript> script;
    if (options.inputScript) {
        try {
            script = InputScript::Load(*options.inputScript);
        } catch (const std::exception& error) {
            throw UsageError(error.what());
        }
    }

    Engine engine;
    RegisterGameContent(engine.Scenes());
    std::optional<EventLog> log;
    if (options.logEvents) {
        log.emplace(engine.Asset<GameEvents>(), out);
    }
    engine.Scenes().LoadScene(kGameSceneName);
    if (options.autoplay) {
        GameObject* pilot = GameObject::Create("Autopilot");
        pilot->AddComponent<Autopilot>();
        engine.DontDestroyOnLoad(*pilot);
    }
    if (script) {
        // Outlives scene reloads, so one script can drive several runs.
        GameObject* driver = GameObject::Create("InputScript");
        driver->AddComponent<InputScriptPlayer>(std::move(*script), 0.0);
        engine.DontDestroyOnLoad(*driver);
    }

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
