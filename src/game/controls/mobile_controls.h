#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/flow/game_states.h"

namespace aero {

class GameEvents;
class GameObject;

/// Shows the on-screen controls overlay only while a run is in progress, on every platform.
class MobileControls : public Behaviour {
  public:
    GameEvents* gameEvents = nullptr;
    /// The overlay's object.
    Ref<GameObject> mobileControlCanvas;

    void HandleGameStateChange(GameStates state);

  protected:
    void Start() override;
};

}  // namespace aero
