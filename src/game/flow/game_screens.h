#pragma once

#include "game/flow/single_instance.h"

namespace aero {

/// The screens as the game flow sees them: the screens it brings up itself. The screen manager
/// claims Instance when it wakes, so the flow never depends on the screens.
class GameScreens {
  public:
    static inline SingleInstance<GameScreens> Instance;

    /// Shown once the run's end time is stored: the end screen scores the run when it appears.
    virtual void ShowEndScreen() = 0;
    /// Shown whenever a run starts, from whatever screen was up: a run is never played blind.
    virtual void ShowGameScreen() = 0;

  protected:
    ~GameScreens() = default;
};

}  // namespace aero
