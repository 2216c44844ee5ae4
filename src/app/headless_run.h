#pragma once

#include <ostream>

#include "app/command_line.h"

namespace aero {

/// Runs the game scene on a simulated 60 fps clock for the requested seconds, writing the event
/// log to `out` when asked. Returns the process exit status.
int RunHeadless(const CommandLine& options, std::ostream& out);

}  // namespace aero
