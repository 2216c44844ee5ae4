#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "game/flow/game_states.h"
#include "game/flow/single_instance.h"

namespace aero {

class GameEvents;
class GameloopData;
class MobileControls;
class PlaneController;
class PlaneInputActions;

/// Owns the top-level game state and the bookkeeping of each state; the one place where a run
/// starts, ends and returns to the menu.
class GameManager : public Behaviour {
  public:
    static inline SingleInstance<GameManager> Instance;

    GameEvents* gameEvents = nullptr;
    GameloopData* gameloopData = nullptr;
    Ref<MobileControls> mobileControls;
    Ref<PlaneController> activePlaneController;
    const ObjectTemplate* coinTemplate = nullptr;
    GameStates gameStates = GameStates::None;

    /// Stores the state, announces it (all listeners run first), then does the state's bookkeeping.
    /// A change to the current state is ignored.
    void ChangeState(GameStates newState);

    GameManager();
    ~GameManager() override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Separate from the plane's set and never disabled, so StartGame is live in every state.
    std::unique_ptr<PlaneInputActions> inputActions;
};

}  // namespace aero
