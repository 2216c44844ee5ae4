#pragma once

#include "core/game_states.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"

namespace aero {

class GameEvents;
class GameloopData;
class PlaneController;

/// Owns the top-level game state and the bookkeeping of each state; the one place where a run
/// starts, ends and returns to the menu.
class GameManager : public Behaviour {
  public:
    static GameManager* Instance;

    GameEvents* gameEvents = nullptr;
    GameloopData* gameloopData = nullptr;
    Ref<Behaviour> mobileControls;
    Ref<PlaneController> activePlaneController;
    const ObjectTemplate* coinTemplate = nullptr;
    GameStates gameStates = GameStates::None;

    /// Stores the state, announces it (all listeners run first), then does the state's bookkeeping.
    /// A change to the current state is ignored.
    void ChangeState(GameStates newState);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace aero
