/*
 * Prepares the global state of a run and later adds the objects that drive it. PrepareRun comes
 * before the engine is built; AddRunDrivers needs the engine, and takes over the script by value.
 */
#include "app/run_setup.h"

#include <exception>
#include <string>
#include <utility>

#include "app/autopilot.h"
#include "app/headless_run.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/device/data_folder.h"
#include "engine/input/input_script_player.h"
#include "engine/random/random.h"

namespace aero {

std::optional<InputScript> PrepareRun(const CommandLine& options) {
    if (options.dataDir) {
        // Checked before anything runs: a run that cannot keep its settings would lose them.
        if (const std::string problem = DataFolder::Prepare(*options.dataDir); !problem.empty()) {
            throw UsageError("--data-dir: " + problem);
        }
        // Set only once the folder has passed the check, so a refused folder never becomes the
        // override.
        DataFolder::SetOverride(*options.dataDir);
    }
    // Without a seed option the generator starts from 0, so such runs share the same starting
    // state.
    Random::InitState(options.seed.value_or(0));
    if (!options.inputScript) {
        return std::nullopt;
    }
    try {
        return InputScript::Load(*options.inputScript);
    } catch (const std::exception& error) {
        // Whatever the loader throws becomes a UsageError, which makes the program exit with
        // status 2 rather than 1.
        throw UsageError(error.what());
    }
}

void AddRunDrivers(Engine& engine, const CommandLine& options, std::optional<InputScript> script) {
    if (options.autoplay) {
        GameObject* pilot = GameObject::Create("Autopilot");
        pilot->AddComponent<Autopilot>()->goHome = options.autoplayHome;
        engine.DontDestroyOnLoad(*pilot);
    }
    if (script) {
        GameObject* driver = GameObject::Create("InputScript");
        // Moves the entries out of the script, so anything else that reads it, such as RunHarness,
        // must be built earlier.
        driver->AddComponent<InputScriptPlayer>(std::move(*script), 0.0);
        engine.DontDestroyOnLoad(*driver);
    }
}

}  // namespace aero
