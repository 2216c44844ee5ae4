#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/input_script.h"

namespace aero {

/// Plays the pointer and screen lines of an input script, which reach the interface rather than
/// the input devices: called before each frame with that frame's clock, it injects every line
/// due by then, as the window injects its events before the frame that delivers them.
class InterfaceScriptPlayer {
  public:
    explicit InterfaceScriptPlayer(const InputScript& script);

    void QueueDue(double clock);
    bool Finished() const { return next_ >= entries_.size(); }

  private:
    std::vector<InputScript::Entry> entries_;  // pointer and screen lines, in time order
    std::size_t next_ = 0;
};

}  // namespace aero
