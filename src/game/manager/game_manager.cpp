#include "game/manager/game_manager.h"

#include "engine/core/game_object.h"
#include "engine/diag/log.h"
#include "engine/time/time.h"
#include "game/controls/mobile_controls.h"
#include "game/controls/plane_input_actions.h"
#include "game/flow/game_events.h"
#include "game/flow/game_screens.h"
#include "game/flow/gameloop_data.h"

namespace aero {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
    Instance.Claim(*this);
    inputActions = std::make_unique<PlaneInputActions>();
    if (MobileControls* controls = mobileControls.Get()) {
        controls->gameObject().SetActive(true);
    }
    // Log lines elsewhere are diagnostics only; the game runs silent.
    Log::SetEnabled(false);
}

void GameManager::OnEnable() {
    inputActions->Enable();
}

void GameManager::Start() {
    ChangeState(GameStates::MainMenu);
    inputActions->Controller().StartGame().performed.Add(
        *this, [this](const InputActionCallbackContext&) { ChangeState(GameStates::GameStarted); });
}

void GameManager::OnDestroy() {
    Instance.Release(*this);
}

void GameManager::ChangeState(GameStates newState) {
    if (newState == gameStates) {
        return;
    }
    gameStates = newState;
    gameEvents->OnGameStateChange.Invoke(newState);
    switch (newState) {
        case GameStates::GameEnded:
            // Stored before the end screen appears, since it scores the run when it becomes active.
            gameloopData->endTime = Time::Now();
            if (GameScreens* screens = GameScreens::Instance) {
                screens->ShowEndScreen();
            }
            break;
        case GameStates::GameStarted:
            gameloopData->startTime = Time::Now();
            // Also over the end screen or a menu screen: their cards and buttons would cover play.
            if (GameScreens* screens = GameScreens::Instance) {
                screens->ShowGameScreen();
            }
            break;
        case GameStates::MainMenu:
            gameloopData->ZeroAllValues();
            break;
        case GameStates::None:
            break;
    }
}

}  // namespace aero
