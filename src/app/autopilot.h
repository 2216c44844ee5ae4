#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace aero {

class InputSystem;
class PlaneController;

/// The bot pilot of --autoplay: flies the player's plane through the real input actions, as a
/// gamepad would. It starts a run from the menu or the end screen, steers toward the nearest
/// enemy, fires when roughly aligned, launches missiles when they are ready, and starts a new run
/// after each death, or, with goHome, clicks the end screen's HOME button and starts the next run
/// from the menu. For soak runs, demos and benchmarks; it reads only what a player sees.
class Autopilot : public Behaviour {
  public:
    /// Steering reaches full lock at this many degrees off the target's bearing.
    float fullSteerAngle = 35.f;
    /// Guns fire while the target is within this bearing and range.
    float fireCone = 12.f;
    float fireRange = 40.f;
    /// Seconds the end screen stays up before the bot starts the next run.
    float restartDelay = 3.f;
    /// Leave the end screen through HOME, which settles the run with the backend.
    bool goHome = false;

  protected:
    void Update() override;

  private:
    void Tap(const char* control);
    void ReleaseTapped();
    /// A click at the centre of the shown end screen's HOME button, as a mouse would make it.
    void ClickHome();
    void Fly(PlaneController& plane);
    void Steer(float horizontal);

    InputSystem* input_ = nullptr;
    const char* tapped_ = nullptr;
    float endedAt_ = -1.f;
    Vector2 steer_;
};

}  // namespace aero
