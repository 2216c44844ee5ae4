#include "core/game_manager.h"

#include "core/game_events.h"
#include "core/gameloop_data.h"
#include "platform/core/game_object.h"
#include "platform/diag/log.h"
#include "platform/time/time.h"
#include "ui/canvas_manager.h"

namespace aero {

GameManager* GameManager::Instance = nullptr;

void GameManager::Awake() {
    Instance = this;
    if (Behaviour* controls = mobileControls.Get()) {
        controls->gameObject().SetActive(true);
    }
    // Log lines elsewhere are diagnostics only; the game runs silent.
    Log::SetEnabled(false);
}

void GameManager::Start() {
    ChangeState(GameStates::MainMenu);
}

void GameManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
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
            CanvasManager::instance->Show(CanvasID::ENDSCREEN);
            break;
        case GameStates::GameStarted:
            gameloopData->startTime = Time::Now();
            break;
        case GameStates::MainMenu:
            gameloopData->ZeroAllValues();
            break;
        case GameStates::None:
            break;
    }
}

}  // namespace aero
