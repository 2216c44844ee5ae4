#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "app/command_line.h"
#include "app/event_log.h"
#include "app/input_recorder.h"
#include "app/interface_script_player.h"
#include "engine/input/input_script.h"

namespace aero {

class Engine;

/// What the headless and the window program wrap around each frame of the game: the script's
/// pointer and screen lines (injected before the frame), the --record-input recorder, and the
/// --log-events log with its closing summary. Made before the first scene is asked for, so the
/// log and the recording miss nothing. A headless replay of a recording runs on each recorded
/// frame exactly the backend answers the recorded frame ran.
class RunHarness {
  public:
    RunHarness(Engine& engine, const CommandLine& options, const std::optional<InputScript>& script,
               std::ostream& out);

    /// Runs the frame at `clock` with everything around it.
    void AdvanceTo(double clock);
    /// The log's summary line, when there is a log.
    void Finish();

  private:
    Engine& engine_;
    std::optional<InterfaceScriptPlayer> interface_;
    std::optional<EventLog> log_;
    std::optional<InputRecorder> recorder_;
    /// A headless replay of a recording: its frames, and the backend answers each one ran.
    std::optional<double> lastScriptedFrame_;
    std::map<double, std::vector<std::uint64_t>> answers_;
};

}  // namespace aero
