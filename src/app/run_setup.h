#pragma once

#include <optional>

#include "app/command_line.h"
#include "engine/input/input_script.h"

namespace aero {

class Engine;

/// What the headless and the window program do before building anything: point stored settings
/// at --data-dir, seed the game's random generator, and read the --input-script (a malformed one
/// throws UsageError).
std::optional<InputScript> PrepareRun(const CommandLine& options);

/// The --autoplay pilot and the --input-script player. They outlive scene loads, so one script
/// or one bot drives run after run, and the window's splash hands them on to the game scene.
void AddRunDrivers(Engine& engine, const CommandLine& options, std::optional<InputScript> script);

}  // namespace aero
