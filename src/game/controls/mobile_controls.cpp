/*
 * Hides the overlay at the start and from then on lets the game-state event alone switch it.
 */
#include "game/controls/mobile_controls.h"

#include "engine/core/game_object.h"
#include "game/flow/game_events.h"

namespace aero {

void MobileControls::Start() {
    gameEvents->OnGameStateChange.AddListener(this, &MobileControls::HandleGameStateChange);
    mobileControlCanvas->SetActive(false);
}

void MobileControls::HandleGameStateChange(GameStates state) {
    switch (state) {
        case GameStates::GameStarted:
            mobileControlCanvas->SetActive(true);
            break;
        case GameStates::MainMenu:
        case GameStates::GameEnded:
            mobileControlCanvas->SetActive(false);
            break;
        // Leaves the overlay as it was, shown or hidden.
        case GameStates::None:
            break;
    }
}

}  // namespace aero
