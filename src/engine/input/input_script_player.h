#pragma once

#include <cstddef>

#include "engine/core/behaviour.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"

namespace aero {

/// Plays an input script: while enabled, each entry is queued in the first frame whose clock is at
/// or past the start clock plus its t (within the engine's clock tolerance), and delivered in that
/// same frame, before its fixed steps. Entries due together go in line order.
/// While disabled nothing is queued; entries that fell due meanwhile go in the next enabled frame.
/// It plays the control lines only: pointer and screen lines, and the frames, are left to the
/// program that runs the frame loop.
class InputScriptPlayer : public Behaviour {
  public:
    InputScriptPlayer() = default;
    InputScriptPlayer(InputScript script, double startClock = 0.0);

    /// Replaces the script; its times count from `startClock`. std::invalid_argument, keeping the
    /// old script, when its entries are not in time order.
    void Play(InputScript script, double startClock = 0.0);
    bool Finished() const { return next_ >= entries_.size(); }
    std::size_t Remaining() const { return entries_.size() - next_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Feed(double clock);

    std::vector<InputScript::Entry> entries_;  // in time order
    std::size_t next_ = 0;
    double startClock_ = 0.0;
    InputSystem* system_ = nullptr;
    InputSystem::FeederId feeder_ = 0;
};

}  // namespace aero
