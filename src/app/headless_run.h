#pragma once

#include <ostream>
#include <stdexcept>

#include "app/command_line.h"

namespace aero {

/// Input handed to the program that cannot be used (a malformed script, say); exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Runs the game scene on a simulated clock, writing the event log to `out` when asked: on the
/// frames an input script recorded, if it has any, then at 60 fps up to the requested seconds.
/// Returns the process exit status.
int RunHeadless(const CommandLine& options, std::ostream& out);

}  // namespace aero
