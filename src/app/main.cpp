/*
 * Parses the command line and hands control to one kind of run, whose status becomes the exit
 * status. The options are tested in a fixed order and the first match returns, so an earlier one
 * wins when several are given. Tools that need no run setup come first; the catalogue export, the
 * window and the headless run share a `try` that turns exceptions into messages and a status: 2
 * for unusable input, 1 for other failures.
 */
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/authoring_run.h"
#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/noise_sample_run.h"
#include "app/run_setup.h"
#include "app/window_run.h"
#include "engine/ads/sandbox_ad_units.h"
#include "game/director/goal_list_file.h"
#include "game/plane/plane_data_authoring.h"
#include "game/plane/plane_data_file.h"
#include "game/sound/sound_authoring.h"
#include "game/world/island_authoring.h"

int main(int argc, char** argv) {
    // Skips `argv[0]`, the program's own name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const aero::ParsedCommandLine parsed = aero::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "aerolancet: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        std::cout << aero::UsageText();
        return 0;
    }
    if (parsed.options.noiseSample) {
        return aero::RunNoiseSample(std::cin, std::cout, std::cerr);
    }
    if (parsed.options.orderPlanes) {
        return aero::OrderPlanes(*parsed.options.orderPlanes, std::cout);
    }
    if (parsed.options.setupGameSound) {
        return aero::RunOnGameScene(aero::RunSetupGameSound, std::cout, std::cerr);
    }
    if (parsed.options.addSoundToAllButtons) {
        return aero::RunOnGameScene(aero::RunAddSoundToAllButtons, std::cout, std::cerr);
    }
    // The option holds the flag as typed, and the table maps it to its function. `at` throws for a
    // name without an entry, so a flag the parser accepts here needs a row in the table.
    if (const auto& island = parsed.options.islandCommand) {
        const std::map<std::string, int (*)(aero::Engine&, std::ostream&, std::ostream&)> commands =
            {
                {"--generate-islands", aero::RunGenerateIslands},
                {"--destroy-islands", aero::RunDestroyIslands},
                {"--generate-clouds", aero::RunGenerateClouds},
                {"--remove-clouds", aero::RunRemoveClouds},
                {"--generate-danger-zone", aero::RunGenerateDangerZone},
                {"--destroy-danger-zone", aero::RunDestroyDangerZone},
            };
        return aero::RunOnGameScene(commands.at(*island), std::cout, std::cerr);
    }
    try {
        if (parsed.options.exportCatalog) {
            // Has to come before the game scene is built, so that the data folder is already in
            // place. The script it may return is not used.
            aero::PrepareRun(parsed.options);  // --data-dir: where the file goes
            return aero::RunOnGameScene(aero::RunExportCatalog, std::cout, std::cerr);
        }
        if (!parsed.options.headless) {
            return aero::RunWindow(parsed.options, std::cout, std::cerr);
        }
        return aero::RunHeadless(parsed.options, std::cout);
    } catch (const aero::UsageError& error) {
        std::cerr << "aerolancet: " << error.what() << '\n';
        return 2;
    } catch (const aero::PlaneDataFileError& error) {
        std::cerr << "aerolancet: " << error.what() << '\n';
        return 2;
    } catch (const aero::GoalListFileError& error) {
        std::cerr << "aerolancet: " << error.what() << '\n';
        return 2;
    } catch (const aero::SandboxAdUnitsError& error) {
        std::cerr << "aerolancet: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        // Reached by, among others, a failed write of the recording and a replay that leaves its
        // recording.
        std::cerr << "aerolancet: " << error.what() << '\n';
        return 1;
    }
}
