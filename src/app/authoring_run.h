#pragma once

#include <functional>
#include <ostream>

namespace aero {

class Engine;

/// Loads the game scene headless, lets it start, then runs an authoring `command` on it.
/// Returns the command's exit status.
int RunOnGameScene(const std::function<int(Engine&, std::ostream&, std::ostream&)>& command,
                   std::ostream& out, std::ostream& err);

}  // namespace aero
