#pragma once

#include "engine/core/behaviour.h"
#include "game/flow/game_states.h"

namespace aero {

class GameEvents;

/// Bobs its object gently up and down while the menu is up.
class PlaneAnimations : public Behaviour {
  public:
    /// Rise of one bob above the height it starts from, and the seconds one way takes.
    static constexpr float kBobHeight = 0.3f;
    static constexpr float kBobSeconds = 2.f;

    GameEvents* gameEvents = nullptr;

    void HandleStateChange(GameStates state);

  protected:
    void Start() override;

  private:
    /// From the object's current height, so each menu visit bobs from where the object stands.
    void StartBob();
};

}  // namespace aero
